#pragma once

#include "common/editorhost.h"

#include <QStringList>

// Stands in for the main window: records what the tool windows insert.
class FakeEditorHost : public EditorHost
{
public:
    QStringList inserted;
    int focusCount = 0;
    bool visible = true;
    bool transparent = false;

    void replaceSelection(const QString &text) override { inserted << text; }
    int lineCount() const override { return 1; }
    QString lineText(int) const override { return {}; }
    int caretLine() const override { return 1; }
    void setCaret(int, int) override {}
    void focusEditor() override { ++focusCount; }
    bool mainWindowVisible() const override { return visible; }
    QWidget *mainWindow() override { return nullptr; }
    QString currentFile() const override { return QStringLiteral("unnamed.htm"); }
    bool inactiveWindowsTransparent() const override { return transparent; }
    void todoEntriesChanged() override {}
};
