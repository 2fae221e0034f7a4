#include "confirmreplacedialog.h"

#include "dialogplacement.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QPushButton *addButton(QDialog *dialog, const char *name, const QString &text, int x, int answer)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 67, 75, 23);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer] { dialog->done(answer); });
    return button;
}

} // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Confirm replace"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(328, 98);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgQuestion"));
    icon->setGeometry(16, 16, 32, 32);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(32, 32));

    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setGeometry(60, 12, 260, 44);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setTextFormat(Qt::PlainText);
    lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnReplace = addButton(this, "btnReplace", QStringLiteral("&Yes"), 8, Yes);
    btnSkip = addButton(this, "btnSkip", QStringLiteral("&No"), 87, No);
    btnCancel = addButton(this, "btnCancel", QStringLiteral("Cancel"), 166, Cancel);
    btnReplaceAll = addButton(this, "btnReplaceAll", QStringLiteral("Yes to &all"), 245, YesToAll);
    btnReplace->setDefault(true);
}

void TConfirmReplaceDialog::PrepareShow(const QRect &AEditorRect, int X, int Y1, int Y2,
                                        const QString &AReplaceText)
{
    lblConfirmation->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(AReplaceText));
    const QSize outer = frameGeometry().size();
    move(ConfirmDialogPosition(AEditorRect, X, Y1, Y2, outer));
}
