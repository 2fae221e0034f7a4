# snippets, texture names, multisell and their windows
