/*
 * Builds a small fixed-size question box with hand-set coordinates and moves it next to the text
 * it asks about. The constructor makes the icon, the label and the buttons, and each button ends
 * exec() with its own Answer. prepareShow() has to run before each exec(), since it alone fills
 * the label and picks the place; one dialog can therefore serve a whole run of occurrences.
 */
#include "confirmreplacedialog.h"

#include "dialogplacement.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The click handler hands answer to done(), which closes the dialog and becomes the return value
// of exec().
QPushButton *addButton(QDialog *dialog, const char *name, const QString &text, int x, int answer)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 67, 75, 23);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer] { dialog->done(answer); });
    return button;
}

} // namespace

ConfirmReplaceDialog::ConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Confirm replace"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(328, 98);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("questionIcon"));
    icon->setGeometry(16, 16, 32, 32);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));

    m_confirmation = new QLabel(this);
    m_confirmation->setObjectName(QStringLiteral("confirmationLabel"));
    m_confirmation->setGeometry(60, 12, 260, 44);
    m_confirmation->setWordWrap(true);
    // The question quotes the user's own text, so tags in it must show as typed and not be
    // rendered.
    m_confirmation->setTextFormat(Qt::PlainText);
    m_confirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Buttons 75 wide start 79 apart, leaving gaps of 4; the last one ends at 320 of 328.
    m_replaceButton = addButton(this, "replaceButton", QStringLiteral("&Yes"), 8, Yes);
    m_skipButton = addButton(this, "skipButton", QStringLiteral("&No"), 87, No);
    m_cancelButton = addButton(this, "cancelButton", QStringLiteral("Cancel"), 166, Cancel);
    m_replaceAllButton = addButton(this, "replaceAllButton", QStringLiteral("Yes to &all"), 245, YesToAll);
    m_replaceButton->setDefault(true);
}

void ConfirmReplaceDialog::prepareShow(const QRect &editorRect, int x, int y1, int y2,
                                       const QString &replaceText)
{
    m_confirmation->setText(QStringLiteral("Replace this occurrence of \"%1\"?").arg(replaceText));
    const QSize outer = frameGeometry().size();
    move(confirmDialogPosition(editorRect, x, y1, y2, outer));
}
