#include "textformat.h"

namespace {

constexpr char kBold[] = "\x1b[1m";
constexpr char kReset[] = "\x1b[0m";

const char *severityColour(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "\x1b[1;31m"; // bold red
    case Severity::Warning:
        return "\x1b[1;35m"; // bold magenta
    case Severity::Note:
        return "\x1b[1;36m"; // bold cyan
    }
    return "";
}

void append(QByteArray &out, QLatin1StringView text)
{
    out.append(text.data(), text.size());
}

} // namespace

QByteArray textFindings(const PageFindings &page, bool colour)
{
    QByteArray out;
    const QByteArray file = page.file.toLocal8Bit();
    for (const Finding &finding : page.findings) {
        if (colour)
            out += kBold;
        out += file;
        out += ':';
        out += QByteArray::number(finding.line);
        out += ':';
        out += QByteArray::number(finding.column);
        out += ':';
        if (colour)
            out += kReset;
        out += ' ';
        if (colour)
            out += severityColour(finding.severity);
        append(out, severityName(finding.severity));
        out += ':';
        if (colour)
            out += kReset;
        out += ' ';
        out += finding.message.toLocal8Bit();
        out += " [";
        append(out, finding.rule);
        out += "]\n";
        // As compilers show them: the places that explain the finding, without a rule.
        for (const FindingNote &note : finding.notes) {
            if (colour)
                out += kBold;
            out += file;
            out += ':';
            out += QByteArray::number(note.line);
            out += ':';
            out += QByteArray::number(note.column);
            out += ':';
            if (colour)
                out += kReset;
            out += ' ';
            if (colour)
                out += severityColour(Severity::Note);
            append(out, severityName(Severity::Note));
            out += ':';
            if (colour)
                out += kReset;
            out += ' ';
            out += note.message.toLocal8Bit();
            out += '\n';
        }
    }
    if (page.leftOut > 0) {
        out += leftOutText(page.leftOut, page.file).toLocal8Bit();
        out += '\n';
    }
    return out;
}

QString leftOutText(int count, const QString &file)
{
    return (count == 1 ? QStringLiteral("%1 more finding in %2") : QStringLiteral("%1 more findings in %2"))
        .arg(QString::number(count), file);
}
