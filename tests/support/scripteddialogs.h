#pragma once

#include "shell/dialogs.h"

#include <QList>
#include <QQueue>

// Dialogs answered from a script, for tests. Each kind of dialog takes its next answer from its
// own queue; an empty queue answers as a cancelled dialog (empty path, `defaultButton`, false).
// Every call is recorded.
class ScriptedDialogs : public Dialogs
{
public:
    enum Kind { OpenFile, OpenFiles, SaveFile, Folder, Message, Print };

    struct Call
    {
        Kind kind;
        QString caption; // the title of a message box or print dialog
        QString dir;
        QString filter;
        QString text; // the text of a message box
        int icon = 0; // QMessageBox::Icon of a message box
        int options = 0; // QFileDialog::Options of a folder dialog
        bool hasParent = false;
    };

    QQueue<QString> fileAnswers; // open-file, save-file and folder dialogs
    QQueue<QStringList> fileListAnswers;
    QQueue<QMessageBox::StandardButton> messageAnswers;
    QQueue<bool> printAnswers;
    QList<Call> calls;

    QString openFileName(QWindow *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList openFileNames(QWindow *parent, const QString &caption, const QString &dir,
                              const QString &filter) override;
    QString saveFileName(QWindow *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString existingDirectory(QWindow *parent, const QString &caption, const QString &dir,
                              QFileDialog::Options options) override;
    QMessageBox::StandardButton message(QWindow *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    bool print(QWindow *parent, QPrinter *printer, const QString &title) override;

private:
    QString nextFile(Kind kind, QWindow *parent, const QString &caption, const QString &dir,
                     const QString &filter);
};
