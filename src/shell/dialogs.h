#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QPrinter;
class QWindow;

// The modal dialogs the native code shows, behind one interface so that tests answer them from
// a script. Every call runs in the GUI thread and blocks until the dialog is answered. A file
// dialog returns the chosen path(s), empty when cancelled.
class Dialogs
{
public:
    virtual ~Dialogs();

    virtual QString openFileName(QWindow *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QStringList openFileNames(QWindow *parent, const QString &caption, const QString &dir,
                                      const QString &filter) = 0;
    virtual QString saveFileName(QWindow *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWindow *parent, const QString &caption, const QString &dir,
                                      QFileDialog::Options options) = 0;
    // Returns the button pressed, `defaultButton` when the box is closed otherwise.
    virtual QMessageBox::StandardButton message(QWindow *parent, QMessageBox::Icon icon,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // Lets the user set up `printer`; true when the dialog was accepted.
    virtual bool print(QWindow *parent, QPrinter *printer, const QString &title) = 0;
};
