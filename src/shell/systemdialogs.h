/*
 * Implements the Dialogs interface with real windows, each call blocking until the user has
 * answered.
 */
#pragma once

#include "shell/dialogs.h"

// The dialogs of the desktop: QFileDialog, QMessageBox and QPrintDialog, each made transient
// for the given window.
class SystemDialogs : public Dialogs
{
public:
    // Empty when the user cancels, as for the other calls that return a path.
    QString openFileName(QWindow *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList openFileNames(QWindow *parent, const QString &caption, const QString &dir,
                              const QString &filter) override;
    QString saveFileName(QWindow *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString existingDirectory(QWindow *parent, const QString &caption, const QString &dir,
                              QFileDialog::Options options) override;
    // Returns one of the offered buttons or defaultButton, which may be NoButton.
    QMessageBox::StandardButton message(QWindow *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    // True means the user accepted; the printer then carries the chosen settings.
    bool print(QWindow *parent, QPrinter *printer, const QString &title) override;
};
