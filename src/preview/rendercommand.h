#pragma once

// dravik-devtools --render FILE -o OUT.png [--view chat|board|editor] [--client DIR] [--textures DIR]
// dravik-devtools --render DIR -o OUTDIR [--view chat|board|editor] [--client DIR] [--textures DIR]
//
// Renders a page as the preview shows it, without a display: "chat" (the
// default) inside the NPC chat window picture as on the preview window's
// first page, "board" on the community board page (with "<br>" in front),
// "editor" in the panel beside the editor. Given a folder, renders every page
// below it into OUTDIR/<relative path>.png and writes the contact sheet
// OUTDIR/index.html (see FolderRender). Textures come from the folder of
// --textures, the game client of --client and the program's own pictures, in
// this order (texturesources.h); the client's system strings fill in &$NNN;.
// Creates its own QApplication on the offscreen platform, so main() calls it
// before creating one. Answers the process exit code: 0 when everything was
// written, 1 with a message on stderr for bad arguments, an unreadable FILE,
// a page that does not load or an output that cannot be written.
int runRenderCommand(int argc, char **argv);

// Whether the command line asks for a render (holds "--render").
bool isRenderCommand(int argc, char **argv);
