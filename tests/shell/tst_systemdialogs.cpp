#include "shell/systemdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Answers the next modal dialog once it has the keyboard, as its user would; records the window it
// is transient for. An answer that leaves the dialog open fails the test and closes the dialog, so
// that a wrong answer cannot leave the test waiting in the dialog's exec() for ever.
void answerModal(const std::function<void(QWidget *)> &answer, QWindow **transientFor)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer, transientFor] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        *transientFor = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
        if (QTest::qWaitForWindowActive(modal))
            answer(modal);
        else
            QTest::qFail("the dialog never got the keyboard", __FILE__, __LINE__);
        if (modal->isVisible()) {
            QTest::qFail(qPrintable(QStringLiteral("'%1' stayed open after its answer").arg(modal->windowTitle())),
                         __FILE__, __LINE__);
            qobject_cast<QDialog *>(modal)->reject();
        }
    });
    timer->start(10);
}

} // namespace

// The desktop's dialogs return what the user chose and stay with the window that asked.
class TstSystemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxReturnsTheButtonPressed();
    void openFileReturnsTheChosenFile();
    void cancelledDialogsReturnNothing();
};

void TstSystemDialogs::messageBoxReturnsTheButtonPressed()
{
    QWindow parent;
    QWindow *transientFor = nullptr;
    SystemDialogs dialogs;
    answerModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Couldn't open 'x'"));
        box->button(QMessageBox::No)->click();
    }, &transientFor);
    // The default button is Yes while the answer clicks No, so the result shows the press and not
    // the default.
    const auto pressed = dialogs.message(&parent, QMessageBox::Question, QStringLiteral("Title"),
                                         QStringLiteral("Couldn't open 'x'"), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes);
    QCOMPARE(pressed, QMessageBox::No);
    QCOMPARE(transientFor, &parent);
}

void TstSystemDialogs::openFileReturnsTheChosenFile()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("take.orvx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWindow parent;
    QWindow *transientFor = nullptr;
    SystemDialogs dialogs;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Open Project..."));
        // Qt's selectFile() leaves the name field alone while it has the keyboard: the user types.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QFileInfo(file).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    }, &transientFor);
    const QString chosen = dialogs.openFileName(&parent, QStringLiteral("Open Project..."), dir.path(),
                                                QStringLiteral("Projects (*.orvx)"));
    QCOMPARE(chosen, file.fileName());
    QCOMPARE(transientFor, &parent);
}

void TstSystemDialogs::cancelledDialogsReturnNothing()
{
    QWindow parent;
    QWindow *transientFor = nullptr;
    SystemDialogs dialogs;
    const auto reject = [](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); };
    // A folder of its own: the dialogs list what they start in, and the shared temporary folder
    // holds whatever other programs and tests put there meanwhile.
    QTemporaryDir dir;

    answerModal(reject, &transientFor);
    QCOMPARE(dialogs.saveFileName(&parent, QStringLiteral("Save Project..."), dir.path(), QString()), QString());
    answerModal(reject, &transientFor);
    QCOMPARE(dialogs.openFileNames(&parent, QStringLiteral("Select one or more files"), dir.path(), QString()),
             QStringList());
    answerModal(reject, &transientFor);
    QCOMPARE(dialogs.existingDirectory(&parent, QStringLiteral("Select output folder"), dir.path(),
                                       QFileDialog::ShowDirsOnly),
             QString());
    answerModal(reject, &transientFor);
    QPrinter printer;
    QCOMPARE(dialogs.print(&parent, &printer, QStringLiteral("Print Document")), false);
    QCOMPARE(transientFor, &parent);
}

QTEST_MAIN(TstSystemDialogs)
#include "tst_systemdialogs.moc"
