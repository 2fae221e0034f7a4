#include "editorconfigreader.h"

#include <editorconfig/editorconfig.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

std::optional<int> positiveNumber(const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

std::optional<bool> flag(const QString &value)
{
    if (value == QLatin1StringView("true"))
        return true;
    if (value == QLatin1StringView("false"))
        return false;
    return std::nullopt;
}

void take(EditorConfigSettings &s, const QString &name, const QString &value)
{
    if (name == QLatin1StringView("indent_style")) {
        if (value == QLatin1StringView("tab"))
            s.indentStyle = IndentStyle::Tabs;
        else if (value == QLatin1StringView("space"))
            s.indentStyle = IndentStyle::Spaces;
    } else if (name == QLatin1StringView("indent_size")) {
        s.indentSize = positiveNumber(value);
    } else if (name == QLatin1StringView("tab_width")) {
        s.tabWidth = positiveNumber(value);
    } else if (name == QLatin1StringView("end_of_line")) {
        if (value == QLatin1StringView("lf"))
            s.endOfLine = DocumentFormat::LineEnd::Lf;
        else if (value == QLatin1StringView("crlf"))
            s.endOfLine = DocumentFormat::LineEnd::CrLf;
        else if (value == QLatin1StringView("cr"))
            s.endOfLine = DocumentFormat::LineEnd::Cr;
    } else if (name == QLatin1StringView("charset")) {
        if (value == QLatin1StringView("latin1"))
            s.charset = QStringLiteral("windows-1252");
        else if (value == QLatin1StringView("utf-8") || value == QLatin1StringView("utf-8-bom") ||
                 value == QLatin1StringView("utf-16le") || value == QLatin1StringView("utf-16be"))
            s.charset = value;
    } else if (name == QLatin1StringView("insert_final_newline")) {
        s.insertFinalNewline = flag(value);
    } else if (name == QLatin1StringView("trim_trailing_whitespace")) {
        s.trimTrailingWhitespace = flag(value);
    }
}

struct HandleDeleter {
    void operator()(void *handle) const { editorconfig_handle_destroy(static_cast<editorconfig_handle>(handle)); }
};

} // namespace

bool EditorConfigSettings::isEmpty() const
{
    return !indentStyle && !indentSize && !tabWidth && !endOfLine && !charset && !insertFinalNewline &&
           !trimTrailingWhitespace;
}

void EditorConfigSettings::applyToNewFile(DocumentFormat *format) const
{
    if (charset)
        format->setEncodingName(*charset);
    if (endOfLine)
        format->lineEnd = *endOfLine;
    if (insertFinalNewline)
        format->finalBreak = *insertFinalNewline;
}

void EditorConfigSettings::applyToWrittenFile(DocumentFormat *format) const
{
    if (insertFinalNewline)
        format->finalBreak = *insertFinalNewline;
}

QString EditorConfigSettings::textToWrite(const QString &text) const
{
    if (!trimTrailingWhitespace.value_or(false))
        return text;
    QString trimmed;
    trimmed.reserve(text.size());
    qsizetype lineStart = 0;
    const auto addLine = [&](qsizetype end) {
        qsizetype cut = end;
        while (cut > lineStart && (text[cut - 1] == u' ' || text[cut - 1] == u'\t'))
            --cut;
        trimmed.append(QStringView(text).sliced(lineStart, cut - lineStart));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        addLine(i);
        trimmed.append(text[i]);
        lineStart = i + 1;
    }
    addLine(text.size());
    return trimmed;
}

EditorConfigSettings EditorConfigReader::settingsFor(const QString &path, QString *error)
{
    EditorConfigSettings settings;
    const std::unique_ptr<void, HandleDeleter> handle(editorconfig_handle_init());
    auto *h = static_cast<editorconfig_handle>(handle.get());
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int result = editorconfig_parse(file.constData(), h);
    if (result != 0) {
        if (error) {
            const char *errorFile = result > 0 ? editorconfig_handle_get_err_file(h) : nullptr;
            *error = errorFile ? QStringLiteral("%1, line %2: cannot be read.")
                                     .arg(QFile::decodeName(errorFile))
                                     .arg(result)
                               : QString::fromUtf8(editorconfig_get_error_msg(result));
        }
        return settings;
    }
    bool indentSizeIsTab = false;
    const int count = editorconfig_handle_get_name_value_count(h);
    for (int i = 0; i < count; ++i) {
        const char *name = nullptr, *value = nullptr;
        editorconfig_handle_get_name_value(h, i, &name, &value);
        if (!name || !value)
            continue;
        const QString key = QString::fromUtf8(name).toLower();
        const QString text = QString::fromUtf8(value).trimmed().toLower();
        indentSizeIsTab = indentSizeIsTab || (key == QLatin1StringView("indent_size") && text == QLatin1StringView("tab"));
        take(settings, key, text);
    }
    // "indent_size = tab" is the tab width.
    if (indentSizeIsTab)
        settings.indentSize = settings.tabWidth;
    return settings;
}
