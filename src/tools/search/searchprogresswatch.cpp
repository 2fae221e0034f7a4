/*
 * Lets a long search show its progress and be stopped while it runs in the event loop's own
 * thread. The clock starts at construction, keepGoing is called from the search loop, and the Stop
 * button sets a flag that ends it. Once set, the flag stays set.
 */
#include "searchprogresswatch.h"

#include <QCoreApplication>
#include <QProgressDialog>

SearchProgressWatch::SearchProgressWatch(QWidget *mainWindow, int lineCount)
    : m_mainWindow(mainWindow), m_lineCount(lineCount)
{
    m_clock.start();
}

SearchProgressWatch::~SearchProgressWatch()
{
    close();
}

bool SearchProgressWatch::keepGoing(int linesSearched)
{
    const qint64 now = m_clock.elapsed();
    // Most calls end here, so short lines do not each pay for event handling.
    if (m_stopped || now - m_lastEvents < kEventsEveryMs)
        return !m_stopped;
    m_lastEvents = now;
    if (!m_dialog && now >= kShowAfterMs) {
        m_dialog = new QProgressDialog(QStringLiteral("Searching..."), QStringLiteral("Stop"), 0,
                                       qMax(1, m_lineCount), m_mainWindow);
        m_dialog->setObjectName(QStringLiteral("SearchProgressDialog"));
        m_dialog->setWindowTitle(QStringLiteral("Tervan Dravik Dev Tools"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        QObject::connect(m_dialog, &QProgressDialog::canceled, [this] { m_stopped = true; });
        m_dialog->show();
    }
    if (m_dialog)
        m_dialog->setValue(qMin(linesSearched, m_dialog->maximum()));
    // A click on Stop is delivered during event handling, so m_stopped is read again afterwards.
    QCoreApplication::processEvents();
    return !m_stopped;
}

void SearchProgressWatch::close()
{
    // Deleting clears the QPointer, so the destructor's call after an earlier close deletes null.
    delete m_dialog.data();
}
