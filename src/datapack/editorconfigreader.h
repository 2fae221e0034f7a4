#pragma once

#include "text/documentformat.h"
#include "text/indentation.h"

#include <QString>
#include <optional>

// The .editorconfig settings for one file: what the .editorconfig files in
// its folder and the folders above it (up to one with root = true) say about
// it, the nearer file winning. Properties a file does not set, sets to
// "unset" or to a value the program cannot use stay unset.
struct EditorConfigSettings {
    std::optional<IndentStyle> indentStyle;  // indent_style: tab, space
    std::optional<int> indentSize;           // indent_size (a number, or "tab": the tab width)
    std::optional<int> tabWidth;             // tab_width
    std::optional<DocumentFormat::LineEnd> endOfLine; // end_of_line: lf, crlf, cr
    // charset as the encoding name of DocumentFormat::setEncodingName:
    // "utf-8", "utf-8-bom", "utf-16le", "utf-16be"; latin1 as "windows-1252",
    // its superset among the code pages.
    std::optional<QString> charset;
    std::optional<bool> insertFinalNewline;     // insert_final_newline
    std::optional<bool> trimTrailingWhitespace; // trim_trailing_whitespace

    bool isEmpty() const;

    // The form of a new file: its encoding, line end and final break, where
    // the settings name them.
    void applyToNewFile(DocumentFormat *format) const;
    // The form of any file written: its final break, where the settings
    // name it.
    void applyToWrittenFile(DocumentFormat *format) const;
    // The text as it is written: with trim_trailing_whitespace = true, every
    // line without the spaces and tabs at its end; otherwise as it is.
    QString textToWrite(const QString &text) const;
};

class EditorConfigReader
{
public:
    // The settings for the file at path (it need not exist yet). A
    // .editorconfig that cannot be read leaves the settings empty and says
    // why in *error.
    static EditorConfigSettings settingsFor(const QString &path, QString *error = nullptr);
};
