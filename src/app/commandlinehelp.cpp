#include "commandlinehelp.h"
#include "check/checkarguments.h"
#include "datapack/linkscommand.h"

using namespace Qt::StringLiterals;

QString commandLineHelp()
{
    return u"Usage: dravik-devtools [--client DIR] [--place-after X,Y] [FILE|FOLDER]\n"
           "       dravik-devtools --preview-html FILE [--folder DIR] [--code-page NAME]\n"
           "       dravik-devtools --render FILE -o OUT.png [--view chat|board|editor] [--client DIR]\n"
           "                       [--textures DIR] [--code-page NAME]\n"
           "       dravik-devtools --render DIR -o OUTDIR [--view chat|board|editor] [--client DIR]\n"
           "                       [--textures DIR] [--code-page NAME]\n"
           "       dravik-devtools --multisell [FILE|-]\n"
           "       dravik-devtools --check [OPTIONS] [--] PATH...\n"
           "       dravik-devtools --links DIR [--format text|json|dot]\n"
           "       dravik-devtools --quit-after-first-preview [FILE]\n"
           "       dravik-devtools --help | --version\n"
           "\n"
           "Without a command, starts the editor, opening FILE, or FOLDER's pages in the\n"
           "folder panel; --client DIR shows the textures and strings of the game client\n"
           "in DIR (this time only, in place of Settings > Preview settings);\n"
           "--place-after X,Y places the window below and right of another window whose\n"
           "top left corner is at X,Y (New editor and Open in new editor pass it).\n"
           "\n"
           "Commands (no display needed):\n"
           "  --preview-html FILE       write the preview HTML of FILE to standard output;\n"
           "                            textures from DIR (default: beside the program),\n"
           "                            8-bit text in the code page NAME\n"
           "  --render FILE -o OUT.png  render FILE as the preview shows it, framed, into a PNG\n"
           "  --render DIR -o OUTDIR    render every page below DIR into OUTDIR/<path>.png and\n"
           "                            write OUTDIR/index.html, a contact sheet by folder\n"
           "                            (--view: the NPC chat window, the community board or\n"
           "                            the panel beside the editor; default chat)\n"
           "    --client DIR            the game client in DIR: its textures and system strings\n"
           "    --textures DIR          textures exported from the client, found before the\n"
           "                            client's own\n"
           "    --code-page NAME        read pages that are not UTF-8 in this code page\n"
           "                            (default windows-1252)\n"
           "  --multisell [FILE|-]      print the multisell list for the item ids in FILE or\n"
           "                            on standard input\n"
           "  --check PATH...           check pages, and every .htm/.html below folders, against\n"
           "                            the client's limits: FILE:LINE:COL: SEVERITY: MESSAGE [RULE];\n"
           "                            exit 0 without errors, 1 with errors, 2 when it cannot run\n"
           "  --links DIR               print the links between the pages below DIR (link,\n"
           "                            npc_%objectId%_Link, npc_%objectId%_Chat N)\n"
           "  --quit-after-first-preview\n"
           "                            start the editor and quit when the first preview has loaded\n"
           "  --help                    print this text\n"
           "  --version                 print the program's version\n"
           "\n"
           "Options of --check:\n"_s +
           checkOptionsHelp() + u"\nOptions of --links:\n"_s + linksOptionsHelp();
}

QString versionText()
{
    return u"dravik-devtools "_s + QStringLiteral(DRAVIK_VERSION);
}
