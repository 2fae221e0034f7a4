#pragma once

#include <QStringList>

// The texts that New puts into the editor: the basic page (Default mode) and
// the NPC chat page with its header, info blocks, links and Close button
// (Extended mode).
QStringList basicTemplate();
QStringList chatTemplate();
