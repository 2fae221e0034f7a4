#pragma once

#include <QString>
#include <QStringList>

// The multisell (NPC shop) list in the server's XML form, made from a list
// of production item ids: every item costs the same fixed ingredient.

// The lines of a production items list as the user typed them: every line
// counts, empty ones included, except an empty last line (a list ending with
// a line break gets no extra item). An empty text has no lines.
QStringList productionItemLines(const QString &text);

// The multisell list, one entry per output line (without line ends). Items
// are numbered from 1; each input line is copied unchanged into the
// production id.
QStringList buildMultisellList(const QStringList &productionItems);

// The list as one text, every line (the last one too) ended by CR LF.
QString multisellText(const QStringList &productionItems);
