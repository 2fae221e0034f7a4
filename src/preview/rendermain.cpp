// A stand-alone driver of the headless render, for trying pages and for the
// tests: dravik-render --render FILE -o OUT.png [--view chat|board|editor].
// DRAVIK_PROGRAM_FOLDER, when set, is taken as the program folder (img/ and
// frames/ in it).
#include "common/programfolder.h"
#include "rendercommand.h"

int main(int argc, char **argv)
{
    const QString folder = qEnvironmentVariable("DRAVIK_PROGRAM_FOLDER");
    if (!folder.isEmpty())
        ProgramFolder::setPath(folder);
    return runRenderCommand(argc, argv);
}
