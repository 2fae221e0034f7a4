#pragma once

#include <QString>
#include <QStringList>

// The multisell (NPC shop) list in the server's XML form, made from a list
// of production item ids: every item costs the same fixed ingredient.

// The lines of a production items list as the user typed them: every line
// counts, empty ones included, except an empty last line (a list ending with
// a line break gets no extra item). An empty text has no lines.
QStringList productionItemLines(const QString &text);

// What every item of the list costs, and the list's own attributes. The
// defaults give 5 of item 6639 at enchant level 0, taxes applied and the
// enchantment kept.
struct MultisellOptions {
    qint64 ingredientId = 6639;
    qint64 ingredientCount = 5;
    int enchantLevel = 0;
    bool applyTaxes = true;
    bool maintainEnchantment = true;
};

// The multisell list, one entry per output line (without line ends). Items
// are numbered from 1; each input line is copied unchanged into the
// production id.
QStringList buildMultisellList(const QStringList &productionItems, const MultisellOptions &options = {});

// The list as one text, every line (the last one too) ended by CR LF.
QString multisellText(const QStringList &productionItems, const MultisellOptions &options = {});
