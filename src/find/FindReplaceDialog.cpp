#include "platform/ui/DialogLook.h"
#include "find/FindReplaceDialog.h"
#include "platform/ui/pane/TextPane.h"

#include "find/FindWindows.h"
#include "find/LiteralFind.h"
#include "find/MatchList.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ErrorInfo.h"
#include "platform/ui/HelpKey.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>

namespace {

const QString Section = QStringLiteral("frmFindR");

// Rewrites the pane as one undoable edit; only the part that differs is replaced.
void rewritePane(ui::TextPane* pane, const QString& text) {
    const pane::ChangedPart part = pane::changedPart(pane->toPlainText(), text);
    if (part.none()) return;
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    cursor.setPosition(int(part.start));
    cursor.setPosition(int(part.start + part.removed), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(part.insertedFrom, part.inserted));
    cursor.endEditBlock();
}

}  // namespace

// As a QObject child of the main window it is deleted with it, and the object name is what of()
// searches for.
FindWindows::FindWindows(ui::WindowHost& host) : QObject(host.window()) {
    setObjectName(QStringLiteral("findWindows"));
    // They close with the main window.
    host.whenClosed(this, [this] {
        if (dialog) dialog->close();
        if (list) list->close();
    });
}

// Neither window has a Qt parent, so they are deleted here; closing the list only hides it. A
// QPointer whose window is already gone is null, and deleting null does nothing.
FindWindows::~FindWindows() {
    delete dialog.data();
    delete list.data();
}

// A new object is kept only as a child of the window; its constructor sets the name, so the next
// call finds it.
FindWindows& FindWindows::of(ui::WindowHost& host) {
    auto* kept = host.window()->findChild<FindWindows*>(QStringLiteral("findWindows"), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new FindWindows(host);
}

FindReplaceDialog::FindReplaceDialog(ui::WindowHost& host) : QDialog(nullptr), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("find.html"));
    setObjectName(QStringLiteral("frmFindR"));
    setWindowFlags(ui::dialogWindowFlags());
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    setWindowTitle(QStringLiteral("Поиск/замена текста"));
    setFont(ui::dialogFont(8.25));

    lblWhat = new QLabel(QStringLiteral("Ч&то:"), this);
    lblWhat->setObjectName(QStringLiteral("lblWhat"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    lblWith = new QLabel(QStringLiteral("Ч&ем:"), this);
    lblWith->setObjectName(QStringLiteral("lblWith"));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    lblWhat->setBuddy(txtFind);
    lblWith->setBuddy(txtReplace);
    lblWhat->installEventFilter(this);
    lblWith->installEventFilter(this);

    chkE = new QCheckBox(QStringLiteral("Не различать буквы \"е\" и \"ё\""), this);
    chkE->setObjectName(QStringLiteral("chkE"));
    chkRE = new QCheckBox(QStringLiteral("Использовать &регулярные выражения (RegExp)"), this);
    chkRE->setObjectName(QStringLiteral("chkRE"));

    cmdFind = new QPushButton(QStringLiteral("&Найти"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFont(ui::dialogFont(9, true));
    cmdFind->setDefault(true);
    cmdFindNext = new QPushButton(QStringLiteral("Найти &следующее"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setFont(ui::dialogFont(9));
    cmdFindPrev = new QPushButton(QStringLiteral("Найти &предыдущее"), this);
    cmdFindPrev->setObjectName(QStringLiteral("cmdFindPrev"));
    cmdFindPrev->setFont(ui::dialogFont(9));
    cmdReplace = new QPushButton(QStringLiteral("&Заменить"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplace->setFont(ui::dialogFont(9));
    cmdCancel = new QPushButton(QStringLiteral("&Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(ui::dialogFont(9));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblWhat, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(cmdFindNext, 1, 2);
    grid->addWidget(cmdFindPrev, 2, 2);
    grid->addWidget(lblWith, 3, 0);
    grid->addWidget(txtReplace, 3, 1);
    grid->addWidget(cmdReplace, 3, 2);
    grid->addWidget(chkE, 4, 0, 1, 2);
    grid->addWidget(cmdCancel, 4, 2);
    grid->addWidget(chkRE, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(nextKey, &QShortcut::activated, cmdFindNext, &QPushButton::click);
    connect(previousKey, &QShortcut::activated, cmdFindPrev, &QPushButton::click);

    connect(txtFind, &QLineEdit::textChanged, this, [this] { keepUpperCase(txtFind); });
    connect(txtReplace, &QLineEdit::textChanged, this, [this] { keepUpperCase(txtReplace); });
    connect(chkRE, &QCheckBox::toggled, this, [this](bool on) { chkE->setEnabled(!on); });
    connect(cmdFind, &QPushButton::clicked, this, &FindReplaceDialog::findClicked);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { findStep(find::Direction::Next); });
    connect(cmdFindPrev, &QPushButton::clicked, this, [this] { findStep(find::Direction::Previous); });
    connect(cmdReplace, &QPushButton::clicked, this, &FindReplaceDialog::replaceClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    translate();
    const QSize design(twipsToPixels(4590, this), twipsToPixels(1935, this));
    setFixedSize(sizeHint().expandedTo(design));
}

void FindReplaceDialog::translate() {
    setWindowTitle(text("Title"));
    lblWhat->setText(text("lblWhat"));
    lblWith->setText(text("lblWith"));
    chkE->setText(text("chkE"));
    chkRE->setText(text("chkRE"));
    cmdFind->setText(text("cmdFind"));
    cmdFindNext->setText(text("cmdFindNext"));
    cmdFindPrev->setText(text("cmdFindPrev"));
    cmdReplace->setText(text("cmdReplace"));
    cmdCancel->setText(text("cmdCancel"));
}

QString FindReplaceDialog::text(const char* key) { return ui::textOrEmpty(host_, QString::fromLatin1(key), Section); }

FindReplaceDialog* FindReplaceDialog::showDialog(ui::WindowHost& host) {
    FindWindows& windows = FindWindows::of(host);
    const bool fresh = !windows.dialog;
    if (fresh) windows.dialog = new FindReplaceDialog(host);
    FindReplaceDialog* dialog = windows.dialog;
    if (fresh) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), dialog->size());
            frame.moveCenter(screen->availableGeometry().center());
            dialog->move(frame.topLeft());
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

FindReplaceDialog* FindReplaceDialog::loaded(ui::WindowHost& host) { return FindWindows::of(host).dialog; }
MatchList* FindReplaceDialog::matchList(ui::WindowHost& host) { return FindWindows::of(host).list; }

bool FindReplaceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lblWhat) txtFind->setFocus(Qt::MouseFocusReason);
        else if (watched == lblWith) txtReplace->setFocus(Qt::MouseFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

// Literal searches are typed in capitals, as the panes' own input, and match either case; a regular expression is taken as typed,
// since case is part of its syntax ("\d" and "\D" are opposites).
void FindReplaceDialog::keepUpperCase(QLineEdit* field) {
    if (chkRE->isChecked()) return;
    const QString current = field->text();
    const QString upper = current.toUpper();
    if (upper == current) return;
    const int caret = field->cursorPosition();
    field->setText(upper);
    field->setCursorPosition(std::min(caret, int(upper.size())));
}

find::RegExp& FindReplaceDialog::regExp() {
    if (!regExp_) regExp_.emplace();
    return *regExp_;
}

void FindReplaceDialog::findClicked() {
    if (txtFind->text().isEmpty()) {
        host_.services().messages->inform(this, text("NoneToFind"), ui::MsgIcon::Warning);
        return;
    }
    try {
        ui::TextPane* pane = host_.activePane();
        if (chkRE->isChecked()) {
            listAllMatches(pane->toPlainText(), find::expandLetterShorthand(txtFind->text()));
            return;
        }
        const QString sought = txtFind->text().toUpper();
        const qsizetype at = find::findLiteral(pane->toPlainText(), sought, chkE->isChecked());
        if (at < 0) {
            host_.services().messages->inform(this, text("NothingFound"), ui::MsgIcon::Information);
            return;
        }
        find::selectInPane(pane, at, sought.size());
    } catch (const RaisedError& error) {
        reportFailure(error.info());
    }
}

// The next or the previous occurrence from the pane's selection, literal or by regular
// expression; at the end (the start) of the text the search goes on from the other end and says so.
void FindReplaceDialog::findStep(find::Direction direction) {
    if (txtFind->text().isEmpty()) {
        host_.services().messages->inform(this, text("NoneToFind"), ui::MsgIcon::Warning);
        return;
    }
    try {
        ui::TextPane* pane = host_.activePane();
        const QString paneText = pane->toPlainText();
        const QTextCursor selection = pane->textCursor();
        const qsizetype from = selection.selectionStart();
        const qsizetype to = selection.selectionEnd();
        std::optional<find::Step> step;
        if (chkRE->isChecked()) {
            find::RegExp& re = regExp();
            re.pattern = find::expandLetterShorthand(txtFind->text());
            re.global = true;
            step = find::stepAmong(re.execute(paneText), from, to, direction);
        } else {
            step = find::stepLiteral(paneText, txtFind->text().toUpper(), chkE->isChecked(), from, to, direction);
        }
        if (!step) {
            host_.services().messages->inform(this, text("NothingFound"), ui::MsgIcon::Information);
            return;
        }
        find::selectInPane(pane, step->position, step->length);
        if (step->wrapped) {
            host_.services().messages->inform(
                this, text(direction == find::Direction::Next ? "WrapEnd" : "WrapStart"), ui::MsgIcon::Information);
        }
    } catch (const RaisedError& error) {
        reportFailure(error.info());
    }
}

void FindReplaceDialog::replaceClicked() {
    const QString sought = txtFind->text();
    const QString replacement = txtReplace->text();
    if (sought.isEmpty()) {
        host_.services().messages->inform(this, text("NoneToRepl"), ui::MsgIcon::Warning);
        return;
    }
    try {
        ui::TextPane* pane = host_.activePane();
        const QString before = pane->toPlainText();
        QString after;
        bool found = false;
        if (chkRE->isChecked()) {
            // The letter class is Find's own shorthand: Replace hands the pattern on as written.
            if (find::expandLetterShorthand(sought) != sought) {
                host_.services().messages->inform(this, text("ReplNoLetters"), ui::MsgIcon::Warning);
                return;
            }
            find::RegExp& re = regExp();
            re.pattern = sought;
            re.global = true;
            found = re.test(before);
            after = re.replace(before, replacement);
        } else {
            found = find::findLiteral(before, sought.toUpper(), chkE->isChecked()) >= 0;
            after = find::replaceLiteral(before, sought.toUpper(), replacement.toUpper(), chkE->isChecked());
        }
        if (!found) {
            host_.services().messages->inform(this, text("NothingFound"), ui::MsgIcon::Information);
            return;
        }
        rewritePane(pane, after);
    } catch (const RaisedError& error) {
        reportFailure(error.info());
    }
}

void FindReplaceDialog::reportFailure(const ErrorInfo& error) {
    if (error.number == errors::InvalidPattern) {
        host_.services().messages->inform(this, text("InvalRE"), ui::MsgIcon::Warning);
        return;
    }
    if (error.number == errors::PatternTooComplex) {
        host_.services().messages->inform(this, text("TooComplex"), ui::MsgIcon::Warning);
        return;
    }
    host_.services().messages->inform(
        this,
        ui::messageText(host_, QStringLiteral("IntErr"), Section, QStringLiteral("Internal error:")) +
            QStringLiteral("\r\n%1(%2)").arg(error.description).arg(error.number),
        ui::MsgIcon::Warning, ui::messageText(host_, QStringLiteral("IntErrTitle"), Section, QStringLiteral("Ошибка")));
}

void FindReplaceDialog::listAllMatches(const QString& searched, const QString& pattern) {
    find::RegExp& re = regExp();
    re.pattern = pattern;
    re.global = true;
    QList<find::Match> matches = re.execute(searched);
    // The count of the list is a 16-bit number: a longer list is cut there, and says so.
    const bool cut = matches.size() > find::MaxListedMatches;
    if (cut) matches.resize(find::MaxListedMatches);

    FindWindows& windows = FindWindows::of(host_);
    if (!windows.list) windows.list = new MatchList(host_);
    MatchList* list = windows.list;
    list->setMatches(host_.activePane(), matches);  // the pane whose text the caller searched

    list->txtFound->setPlainText(find::matchListText(
        matches, {text("REF_Title"), text("REF_Found1"), text("REF_Found2"), text("NothingFound")}));
    list->setWindowTitle(text("REF_Title2").replace(u'$', QString::number(matches.size())));
    list->showList();
    if (cut) {
        host_.services().messages->inform(
            list, text("TooManyMatches").replace(u'$', QString::number(find::MaxListedMatches)), ui::MsgIcon::Warning);
    }
}
