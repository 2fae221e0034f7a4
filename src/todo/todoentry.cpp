#include "todoentry.h"

QString formatTodoLine(const QString &desc, int line, int priority, bool done)
{
    QString out;
    // The fixed text, the longest priority word and an 11-character number fit in 40; doubled
    // quotes may make the string grow.
    out.reserve(desc.size() + 40);
    out += QLatin1String("todo={");
    out += done ? QLatin1String("true") : QLatin1String("false");
    out += QLatin1String("}[");
    switch (priority) {
    case TodoPriority::Low:
        out += QLatin1String("low");
        break;
    case TodoPriority::High:
        out += QLatin1String("high");
        break;
    default:
        out += QLatin1String("normal");
        break;
    }
    out += QLatin1String("];");
    out += QString::number(line);
    out += QLatin1String(",\"");
    // Doubling lets readDescription tell a quote in the text from the closing one: say "hi" is
    // stored as "say ""hi""".
    for (const QChar c : desc) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

namespace {

bool readLineField(QStringView stored, int *line)
{
    // The number sits between the first ';' and the character before the
    // first double quote (the comma of a well-formed line).
    const qsizetype semi = stored.indexOf(u';');
    const qsizetype quote = stored.indexOf(u'"');
    const qsizetype start = semi + 1; // 0 when there is no ';'
    const qsizetype end = quote - 1;  // exclusive
    if (quote < 0 || end <= start)
        return false;
    const QStringView field = stored.sliced(start, end - start);
    // A sign and digits only: no spaces, no other notation.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    bool ok = false;
    // A lone sign passes the loop above but fails here, as does a number outside the int range.
    const int value = field.toInt(&ok, 10);
    if (!ok)
        return false;
    *line = value;
    return true;
}

QString readDescription(QStringView stored)
{
    const qsizetype comma = stored.indexOf(u',');
    if (comma < 0)
        return QString();
    const QStringView rest = stored.sliced(comma + 1);
    if (rest.isEmpty() || rest[0] != u'"')
        return QString();
    QString desc;
    desc.reserve(rest.size());
    for (qsizetype i = 1; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'"') {
            if (i + 1 < rest.size() && rest[i + 1] == u'"') {
                desc += c;
                ++i;
                continue;
            }
            break; // the closing quote; whatever follows is ignored
        }
        desc += c;
    }
    return desc;
}

} // namespace

bool readTodoLineNumber(QStringView stored, int *line)
{
    return readLineField(stored, line);
}

bool parseTodoLine(QStringView stored, TodoEntry *entry)
{
    int line = 0;
    if (!readLineField(stored, &line))
        return false;
    const qsizetype comma = stored.indexOf(u',');
    const QStringView head = comma < 0 ? stored : stored.first(comma);
    int priority = entry->priority;
    // The markers are tested in rising order and a later one wins, so a head with both [low] and
    // [high] is high.
    if (head.contains(QLatin1String("[low]")))
        priority = TodoPriority::Low;
    if (head.contains(QLatin1String("[normal]")))
        priority = TodoPriority::Normal;
    if (head.contains(QLatin1String("[high]")))
        priority = TodoPriority::High;
    entry->priority = priority;
    entry->done = head.contains(QLatin1String("{true}"));
    entry->line = line;
    entry->desc = readDescription(stored);
    return true;
}
