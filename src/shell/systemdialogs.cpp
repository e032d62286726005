/*
 * Runs modal Qt dialogs and turns their outcome into plain return values. The public methods build
 * a dialog on the stack without a widget parent and run it through execTransient, which blocks in
 * a nested event loop until the user is done. A cancelled file dialog yields an empty string or
 * list, so callers need no separate flag.
 */
#include "shell/systemdialogs.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWindow>

namespace {

// A QWindow cannot parent a widget: the dialog is made transient for the window instead.
int execTransient(QDialog &dialog, QWindow *parent)
{
    // A null parent is allowed: the dialog then runs without a transient parent.
    if (parent) {
        dialog.winId(); // creates the native window so that its handle exists
        if (QWindow *handle = dialog.windowHandle())
            handle->setTransientParent(parent);
    }
    return dialog.exec();
}

// Qt's own dialog matches the filter patterns without regard to case, as the filters expect.
QFileDialog::Options fileDialogOptions()
{
    return QFileDialog::DontUseNativeDialog;
}

// Shared by opening and saving: ExistingFile insists on a file that is there, while AnyFile also
// takes a new name.
QString singleFile(QWindow *parent, QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode,
                   const QString &caption, const QString &dir, const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setOptions(fileDialogOptions());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    if (execTransient(dialog, parent) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return files.value(0);
}

} // namespace

QString SystemDialogs::openFileName(QWindow *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return singleFile(parent, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, caption, dir, filter);
}

QStringList SystemDialogs::openFileNames(QWindow *parent, const QString &caption, const QString &dir,
                                         const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setOptions(fileDialogOptions());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFiles permits several selections, so the whole list is returned and singleFile()
    // does not fit here.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (execTransient(dialog, parent) != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QString SystemDialogs::saveFileName(QWindow *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return singleFile(parent, QFileDialog::AcceptSave, QFileDialog::AnyFile, caption, dir, filter);
}

QString SystemDialogs::existingDirectory(QWindow *parent, const QString &caption, const QString &dir,
                                         QFileDialog::Options options)
{
    QFileDialog dialog(nullptr, caption, dir);
    // The caller's options are kept and two are added, so a caller cannot bring the native dialog
    // back by leaving its flag out.
    dialog.setOptions(options | fileDialogOptions() | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (execTransient(dialog, parent) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QMessageBox::StandardButton SystemDialogs::message(QWindow *parent, QMessageBox::Icon icon,
                                                   const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons);
    // NoButton leaves the choice of default to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = execTransient(box, parent);
    const auto pressed = QMessageBox::StandardButton(result);
    // A result that is not among the offered buttons counts as the default: with Yes and No
    // offered and No as default, a result of 0 returns No.
    return buttons.testFlag(pressed) ? pressed : defaultButton;
}

// Collects the user's choices into the printer and prints nothing itself; the caller starts the
// job when this returns true.
bool SystemDialogs::print(QWindow *parent, QPrinter *printer, const QString &title)
{
    QPrintDialog dialog(printer);
    dialog.setWindowTitle(title);
    return execTransient(dialog, parent) == QDialog::Accepted;
}
