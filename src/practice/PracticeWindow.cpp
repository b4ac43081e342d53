#include "practice/PracticeWindow.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/MorseForms.h"
#include "keyer/KeyerSettings.h"
#include "platform/ErrorInfo.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/DialogSize.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"
#include "practice/CallsignDrillPanel.h"
#include "practice/CallsignPractice.h"
#include "practice/ConditionsDialog.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"
#include "practice/PracticeAnnouncement.h"
#include "practice/PracticeKey.h"
#include "practice/PracticeSound.h"
#include "practice/PracticeText.h"
#include "practice/ProgressDialog.h"
#include "practice/QsoPractice.h"
#include "practice/SpokenCharacters.h"
#include "practice/TimingDialog.h"
#include "practice/WordPractice.h"
#include "sound/SoundSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString Section = QStringLiteral("frmPractice");
constexpr int DefaultWpm = 20;
constexpr int DefaultFarnsworthWpm = 15;
const QString SettingsSection = QStringLiteral("Practice");
const QString SourceKey = QStringLiteral("Text");
// The stored names of the texts, in the order of PracticeWindow::Source and of the runs' source.
const char* const SourceNames[] = {"koch", "groups", "words", "callsigns", "qso", "pane"};

QSpinBox* spinBox(QWidget* parent, const char* name, int from, int to, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(from, to);
    box->setValue(value);
    return box;
}

// The characters of a lesson as the window lists them: "K M R".
QString spaced(const QString& characters) {
    QStringList each;
    for (QChar c : characters) each << QString(c);
    return each.join(u' ');
}

}  // namespace

PracticeWindow* PracticeWindow::showFor(ui::WindowHost& host, sound::AudioOutputFactory outputs) {
    QWidget* main = host.window();
    auto* window = main->findChild<PracticeWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) window = new PracticeWindow(host, std::move(outputs), practice::PracticeProgress::defaultPath(), main);
    else window->translate();  // in the interface language chosen since
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PracticeWindow::PracticeWindow(ui::WindowHost& host, sound::AudioOutputFactory outputs, QString progressPath,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), progress_(std::move(progressPath)),
      player_(std::make_unique<sound::MorsePlayer>(outputs)), sidetone_(std::make_unique<sound::Sidetone>(outputs)) {
    setObjectName(QStringLiteral("frmPractice"));
    ui::addHelpKey(this, host_, QStringLiteral("practice.html"));
    build();
    // Each character said after it plays, with a player of its own, beside the paper score.
    auto* speak = new SpokenCharactersOption(host_, outputs, this);
    paperRow_->insertWidget(3, speak);
    connect(&speak->run(), &SpokenRun::finished, scoreTimer_, qOverload<>(&QTimer::start));
    connect(&speak->run(), &SpokenRun::failed, this, &PracticeWindow::playerFailed);
    // The callsign drill, with its own player: its line beside the buttons, its scores beside the speeds.
    auto* drill = new CallsignDrillPanel(host_, std::move(outputs), lblResult, spnWPM, this);
    buttonsRow_->insertWidget(buttonsRow_->indexOf(findChild<ConditionsButton*>()) + 1, drill, 1);
    auto* form = static_cast<QFormLayout*>(layout()->itemAt(0)->layout());
    int speedsRow = 0;
    form->getWidgetPosition(findChild<QLabel*>(QStringLiteral("lblWPM")), &speedsRow, nullptr);
    static_cast<QBoxLayout*>(form->itemAt(speedsRow, QFormLayout::FieldRole)->layout())->addWidget(drill->cboScores, 1);
    translate();
    showProgressProblem(progress_.load());
    alphabetChanged();
    modeChanged();
    setRunning(false);
    awaitPaperCount(false);
    connect(player_.get(), &sound::MorsePlayer::finished, this, [this] {
        soundEnded();
        scoreTimer_->start();
    });
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this,
            [this](sound::AudioError, const QString& detail) { playerFailed(detail); });
}

// The key outlives the members its signals reach.
PracticeWindow::~PracticeWindow() {
    key_->disconnect(this);
    key_->end();
}

void PracticeWindow::build() {
    cboMode = new QComboBox(this);
    cboMode->setObjectName(QStringLiteral("cboMode"));
    cboMode->addItems({QStringLiteral("Copy"), QStringLiteral("Send")});
    cboAlphabet = new QComboBox(this);
    cboAlphabet->setObjectName(QStringLiteral("cboAlphabet"));
    cboAlphabet->addItems({QStringLiteral("Latin"), QStringLiteral("Russian")});
    cboSource = new QComboBox(this);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    for (const char* name : SourceNames) cboSource->addItem(QString::fromLatin1(name));
    const QString stored = host_.settings().read(SettingsSection, SourceKey, QString()).trimmed().toLower();
    for (int i = 0; i < int(std::size(SourceNames)); ++i)
        if (stored == QLatin1String(SourceNames[i])) cboSource->setCurrentIndex(i);
    txtOrder = new QLineEdit(this);
    txtOrder->setObjectName(QStringLiteral("txtOrder"));
    spnLesson = spinBox(this, "spnLesson", 1, 1, 1);
    lblCharacters = new QLabel(this);
    lblCharacters->setObjectName(QStringLiteral("lblCharacters"));
    lblCharacters->setWordWrap(true);
    lblCharacters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    spnGroup = spinBox(this, "spnGroup", 1, 10, 5);
    spnLength = spinBox(this, "spnLength", 1, 1000, 100);
    cboUnit = new QComboBox(this);
    cboUnit->setObjectName(QStringLiteral("cboUnit"));
    cboUnit->addItems({QStringLiteral("characters"), QStringLiteral("minutes")});
    spnWPM = spinBox(this, "spnWPM", sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm, DefaultWpm);
    spnFarnsworth = spinBox(this, "spnFarnsworth", sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm,
                            DefaultFarnsworthWpm);
    chkPaper = new QCheckBox(this);
    chkPaper->setObjectName(QStringLiteral("chkPaper"));
    chkHead = new QCheckBox(this);
    chkHead->setObjectName(QStringLiteral("chkHead"));
    spnErrors = spinBox(this, "spnErrors", 0, 0, 0);
    cmdScorePaper = new QPushButton(this);
    cmdScorePaper->setObjectName(QStringLiteral("cmdScorePaper"));
    cmdPlay = new QPushButton(this);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    cmdStop = new QPushButton(this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    txtAnswer = new QPlainTextEdit(this);
    txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
    txtAnswer->setTabChangesFocus(true);
    txtSent = new QPlainTextEdit(this);
    txtSent->setObjectName(QStringLiteral("txtSent"));
    txtSent->setReadOnly(true);
    txtSent->setTabChangesFocus(true);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    cmdKey = new QPushButton(this);
    cmdKey->setObjectName(QStringLiteral("cmdKey"));
    clock_ = keyer::machineKeyClock();
    key_ = new PracticeKey(cmdKey, clock_, this);
    cmdTiming = new QPushButton(this);
    cmdTiming->setObjectName(QStringLiteral("cmdTiming"));
    cmdTiming->setEnabled(false);
    cmdProgress = new QPushButton(this);
    cmdProgress->setObjectName(QStringLiteral("cmdProgress"));
    scoreTimer_ = new QTimer(this);
    scoreTimer_->setObjectName(QStringLiteral("tmrScore"));
    scoreTimer_->setSingleShot(true);
    scoreTimer_->setInterval(ScoreAfterEndMs);
    heardTimer_ = new QTimer(this);
    heardTimer_->setObjectName(QStringLiteral("tmrHeard"));
    heardTimer_->setInterval(HeardIntervalMs);

    auto* form = new QFormLayout;
    auto row = [&](const char* name, QWidget* field, QLayout* fields = nullptr) {
        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setBuddy(field);
        if (fields) form->addRow(caption, fields);
        else form->addRow(caption, field);
    };
    // The mode and the alphabet on one line, so that the window fits a small screen.
    auto* modeAndAlphabet = new QHBoxLayout;
    modeAndAlphabet->addWidget(cboMode);
    auto* alphabetCaption = new QLabel(this);
    alphabetCaption->setObjectName(QStringLiteral("lblAlphabet"));
    alphabetCaption->setBuddy(cboAlphabet);
    modeAndAlphabet->addWidget(alphabetCaption);
    modeAndAlphabet->addWidget(cboAlphabet);
    modeAndAlphabet->addStretch(1);
    modeAndAlphabet->addWidget(cmdProgress);  // up here, so that the buttons' row fits a small screen
    row("lblMode", cboMode, modeAndAlphabet);
    // What is practised beside the course's order, so that the window fits a small screen.
    auto* orderAndSource = new QHBoxLayout;
    orderAndSource->addWidget(txtOrder, 1);
    auto* sourceCaption = new QLabel(this);
    sourceCaption->setObjectName(QStringLiteral("lblSource"));
    sourceCaption->setBuddy(cboSource);
    orderAndSource->addWidget(sourceCaption);
    orderAndSource->addWidget(cboSource);
    row("lblOrder", txtOrder, orderAndSource);
    auto* lesson = new QHBoxLayout;
    lesson->addWidget(spnLesson);
    lesson->addWidget(lblCharacters, 1);
    row("lblLesson", spnLesson, lesson);
    // The group and the run length on one line, so that the window fits a small screen.
    auto* length = new QHBoxLayout;
    length->addWidget(spnGroup);
    auto* lengthCaption = new QLabel(this);
    lengthCaption->setObjectName(QStringLiteral("lblLength"));
    lengthCaption->setBuddy(spnLength);
    length->addWidget(lengthCaption);
    length->addWidget(spnLength);
    length->addWidget(cboUnit, 1);
    row("lblGroup", spnGroup, length);
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(spnWPM);
    auto* farnsworthCaption = new QLabel(this);
    farnsworthCaption->setObjectName(QStringLiteral("lblFarnsworth"));
    farnsworthCaption->setBuddy(spnFarnsworth);
    speeds->addWidget(farnsworthCaption);
    speeds->addWidget(spnFarnsworth);
    speeds->addStretch(1);
    row("lblWPM", spnWPM, speeds);
    auto* copyWays = new QHBoxLayout;
    copyWays->addWidget(chkPaper);
    copyWays->addWidget(chkHead);
    copyWays->addStretch(1);
    form->addRow(QString(), copyWays);

    auto* buttons = new QHBoxLayout;
    buttonsRow_ = buttons;
    buttons->addWidget(cmdPlay);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdTiming);
    buttons->addWidget(new ConditionsButton(host_, this));  // the conditions on the air
    buttons->addStretch(1);

    auto* answerCaption = new QLabel(this);
    answerCaption->setObjectName(QStringLiteral("lblAnswer"));
    answerCaption->setBuddy(txtAnswer);
    auto* sentCaption = new QLabel(this);
    sentCaption->setObjectName(QStringLiteral("lblSent"));
    sentCaption->setBuddy(txtSent);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The answer beside what was sent, to be read against each other, and so that the window
    // fits a small screen with a score of several lines.
    auto* copies = new QGridLayout;
    copies->addWidget(answerCaption, 0, 0);
    copies->addWidget(txtAnswer, 1, 0);
    copies->addWidget(sentCaption, 0, 1);
    copies->addWidget(txtSent, 1, 1);
    copies->setRowStretch(1, 1);
    layout->addLayout(copies, 1);
    layout->addWidget(cmdKey);
    auto* paper = new QHBoxLayout;
    paperRow_ = paper;
    auto* errorsCaption = new QLabel(this);
    errorsCaption->setObjectName(QStringLiteral("lblErrors"));
    errorsCaption->setBuddy(spnErrors);
    paper->addWidget(errorsCaption);
    paper->addWidget(spnErrors);
    paper->addWidget(cmdScorePaper);
    paper->addStretch(1);
    layout->addLayout(paper);
    layout->addWidget(lblResult);
    // Three lines of each box at the least.
    for (QPlainTextEdit* box : {txtAnswer, txtSent}) {
        box->setMinimumHeight(box->fontMetrics().lineSpacing() * 3 + 2 * box->frameWidth() + 8);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
    resize(QSize(600, 520).boundedTo(ui::roomForDialogs(this)).expandedTo(minimumSizeHint()));

    // Tab goes as the window shows its controls, top to bottom and left to right.
    QWidget* const order[] = {cboMode, cboAlphabet, cmdProgress, txtOrder, cboSource, spnLesson, spnGroup, spnLength, cboUnit, spnWPM,
                              spnFarnsworth, chkPaper, chkHead, cmdPlay, cmdStop, cmdTiming,
                              txtAnswer, txtSent, cmdKey, spnErrors, cmdScorePaper, lblResult};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(cboMode, &QComboBox::currentIndexChanged, this, &PracticeWindow::modeChanged);
    connect(cboAlphabet, &QComboBox::currentIndexChanged, this, &PracticeWindow::alphabetChanged);
    connect(cboSource, &QComboBox::currentIndexChanged, this, &PracticeWindow::sourceChanged);
    connect(txtOrder, &QLineEdit::editingFinished, this, &PracticeWindow::orderEdited);
    connect(spnLesson, &QSpinBox::valueChanged, this, &PracticeWindow::lessonChanged);
    connect(cmdPlay, &QPushButton::clicked, this, &PracticeWindow::play);
    connect(cmdStop, &QPushButton::clicked, this, &PracticeWindow::stopAndScore);
    connect(cmdScorePaper, &QPushButton::clicked, this, &PracticeWindow::scorePaperCopy);
    connect(chkPaper, &QCheckBox::toggled, this, [this] { copyWayChosen(chkPaper); });
    connect(chkHead, &QCheckBox::toggled, this, [this] { copyWayChosen(chkHead); });
    connect(heardTimer_, &QTimer::timeout, this, &PracticeWindow::showHeardGroups);
    connect(txtAnswer->document(), &QTextDocument::contentsChange, this, &PracticeWindow::answerChanged);
    connect(scoreTimer_, &QTimer::timeout, this, &PracticeWindow::score);
    connect(cmdTiming, &QPushButton::clicked, this, &PracticeWindow::showTiming);
    connect(cmdProgress, &QPushButton::clicked, this, &PracticeWindow::showProgress);
    connect(key_, &PracticeKey::keyed, this, &PracticeWindow::showKeyedLetters);
    connect(key_, &PracticeKey::keyMoved, this, [this](bool down) {
        if (down) sidetone_->keyDown();
        else sidetone_->keyUp();
    });
    // The key keys on without its tone; said once a run.
    connect(sidetone_.get(), &sound::Sidetone::errorOccurred, this, [this](sound::AudioError, const QString& detail) {
        const QString told = text("NoSidetone", QStringLiteral("The key's tone cannot be heard: no sound device works."));
        addToResult(detail.isEmpty() ? told : told + u'\n' + detail);
    });
}

QString PracticeWindow::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

// Captions the language file has no text for keep the English ones.
void PracticeWindow::translate() {
    setWindowTitle(text("Title", QStringLiteral("Practice")));
    const std::pair<const char*, const char*> captions[] = {
        {"lblMode", "&Mode:"}, {"lblAlphabet", "&Alphabet:"}, {"lblOrder", "Course or&der:"}, {"lblSource", "Te&xt:"}, {"lblLesson", "&Lesson:"},        {"lblGroup", "&Group length:"},
        {"lblLength", "&Run length:"}, {"lblWPM", "Character &speed:"}, {"lblFarnsworth", "&Overall speed:"},
        {"lblErrors", "&Errors you counted:"},
    };
    for (const auto& [name, builtIn] : captions) {
        if (auto* caption = findChild<QLabel*>(QString::fromLatin1(name)))
            caption->setText(text(name, QString::fromLatin1(builtIn)));
    }
    const bool sending = mode() == Mode::Send;
    auto caption = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    caption("lblAnswer", sending ? text("lblKeyed", QStringLiteral("What you keyed:"))
                                 : text("lblAnswer", QStringLiteral("&What you hear:")));
    caption("lblSent", sending ? text("lblToSend", QStringLiteral("Key this:"))
                               : text("lblSent", QStringLiteral("What was sent:")));
    cmdPlay->setText(sending ? text("cmdBegin", QStringLiteral("&Begin")) : text("cmdPlay", QStringLiteral("&Play")));
    cmdKey->setText(text("cmdKey", QStringLiteral("&Key: Space or a mouse button, or the Ctrl keys as paddles")));
    // A checkable button: screen readers tell whether it is down.
    cmdKey->setAccessibleName(text("cmdKeyName", QStringLiteral("Practice key")));
    cmdKey->setAccessibleDescription(text("cmdKeyDescription",
        QStringLiteral("Hold Space or a mouse button to key; the left Ctrl key keys dots, the right one dashes")));
    cmdTiming->setText(text("cmdTiming", QStringLiteral("T&iming...")));
    cmdProgress->setText(text("cmdProgress", QStringLiteral("Yo&ur Progress...")));
    cboMode->setItemText(0, text("Copy", QStringLiteral("Copy")));
    cboMode->setItemText(1, text("Send", QStringLiteral("Send")));
    cmdStop->setText(text("cmdStop", QStringLiteral("S&top and score")));
    cmdScorePaper->setText(text("cmdScorePaper", QStringLiteral("S&core")));
    chkPaper->setText(text("chkPaper", QStringLiteral("Cop&y on paper")));
    chkPaper->setToolTip(text("chkPaperTip", QStringLiteral("Write what you hear on paper and count your own errors after the run")));
    chkHead->setText(text("chkHead", QStringLiteral("&Head copy")));
    chkHead->setToolTip(text("chkHeadTip",
        QStringLiteral("Write nothing: each group is shown once it has played; count your own errors after the run")));
    for (QCheckBox* box : {chkPaper, chkHead}) box->setAccessibleDescription(box->toolTip());
    cboAlphabet->setItemText(0, text("Latin", QStringLiteral("Latin")));
    cboAlphabet->setItemText(1, text("Russian", QStringLiteral("Russian")));
    const std::pair<const char*, const char*> sources[] = {
        {"SourceKoch", "Koch lesson"}, {"SourceGroups", "Groups of all characters"}, {"SourceWords", "Common words"},
        {"SourceCallsigns", "Callsigns"}, {"SourceQso", "QSO text"}, {"SourcePane", "The text pane"},
    };
    for (int i = 0; i < int(std::size(sources)); ++i)
        cboSource->setItemText(i, text(sources[i].first, QString::fromLatin1(sources[i].second)));
    cboUnit->setItemText(0, text("Characters", QStringLiteral("characters")));
    cboUnit->setItemText(1, text("Minutes", QStringLiteral("minutes")));
    // The language files drop a leading blank, so the suffix gets its own here.
    spnWPM->setSuffix(u' ' + text("WpmSuffix", QStringLiteral("WPM")));
    spnFarnsworth->setSuffix(spnWPM->suffix());
    for (QWidget* field : {static_cast<QWidget*>(cboUnit), static_cast<QWidget*>(lblResult)})
        field->setAccessibleName(text(field->objectName().toLatin1().constData(), field->objectName()));
    txtSent->setAccessibleName(sending ? text("txtToSend", QStringLiteral("Text to key")) : text("txtSent", QStringLiteral("What was sent")));
    txtAnswer->setAccessibleName(sending ? text("txtKeyed", QStringLiteral("What you keyed")) : QString());
    findChild<ConditionsButton*>()->translate();
    if (auto* drill = findChild<CallsignDrillPanel*>()) drill->translate();
    if (auto* speak = findChild<SpokenCharactersOption*>()) speak->translate();
    lessonChanged();
}

void PracticeWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) translate();
    QWidget::changeEvent(event);
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
    endSending();
    heardTimer_->stop();
    player_->stop();
    scoreTimer_->stop();
    running_ = false;
    setRunning(false);
    QWidget::closeEvent(event);
}

practice::Alphabet PracticeWindow::alphabet() const {
    return cboAlphabet->currentIndex() == 1 ? practice::Alphabet::Russian : practice::Alphabet::Latin;
}

practice::KochCourse PracticeWindow::course() const { return practice::KochCourse(progress_.order(alphabet())); }

void PracticeWindow::alphabetChanged() {
    const practice::KochCourse koch = course();
    txtOrder->setText(koch.order());
    const QSignalBlocker quiet(spnLesson);
    spnLesson->setRange(1, koch.lessonCount());
    spnLesson->setValue(progress_.lesson(alphabet()));
    lessonChanged();
}

void PracticeWindow::lessonChanged() {
    lblCharacters->setText(spaced(course().lessonCharacters(spnLesson->value())));
}

// An order the course cannot take is told and the stored one shown again; blanks do not count,
// and an empty box gives the standard order back.
void PracticeWindow::orderEdited() {
    const QString edited = QString(txtOrder->text()).remove(QRegularExpression(QStringLiteral("\\s")));
    const QString order = edited.isEmpty() ? practice::standardOrder(alphabet()) : edited;
    if (order.toUpper() == progress_.order(alphabet())) {
        txtOrder->setText(progress_.order(alphabet()));
        return;
    }
    const practice::OrderCheck check = practice::checkOrder(order);
    if (check) {
        showResult(check.problem == practice::OrderProblem::TooShort
                               ? text("OrderTooShort", QStringLiteral("A course needs two characters at least."))
                               : text("OrderRepeats", QStringLiteral("The order holds %1 twice.")).arg(check.character));
        txtOrder->setText(progress_.order(alphabet()));
        return;
    }
    progress_.setOrder(alphabet(), order);
    lblResult->clear();
    alphabetChanged();
    showProgressProblem(progress_.save());
}

std::optional<QString> PracticeWindow::morseOf(const QString& plain, QString& problem) const {
    engine::DictionaryEngine dictionary;
    const QString file = QDir(host_.programFolder()).filePath(practice::dictionaryFileFor(codeAlphabet()));
    if (const auto failed = dictionary.load(file)) {
        problem = failed->description;
        return std::nullopt;
    }
    try {
        const engine::ConversionPass pass(dictionary, nullptr, engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced);
        if (pass.firstUnknown(plain)) {
            problem = text("NoCode", QStringLiteral("The dictionary has no code for a character of the lesson."));
            return std::nullopt;
        }
        return engine::morse::plainSpaces(pass.run(plain));
    } catch (const RaisedError& error) {
        problem = error.info().description;
        return std::nullopt;
    }
}

PracticeWindow::Mode PracticeWindow::mode() const { return cboMode->currentIndex() == 1 ? Mode::Send : Mode::Copy; }

// Callsigns and QSO text are in Latin, whichever alphabet is chosen.
practice::Alphabet PracticeWindow::codeAlphabet() const {
    return source() == Source::Callsigns || source() == Source::Qso ? practice::Alphabet::Latin : alphabet();
}

PracticeWindow::Source PracticeWindow::source() const { return static_cast<Source>(std::max(cboSource->currentIndex(), 0)); }

// The lesson is a Koch lesson's, the group length a groups' text's; the choice is kept for next time.
void PracticeWindow::sourceChanged() {
    enableSourceFields();
    host_.settings().write(SettingsSection, SourceKey, QString::fromLatin1(SourceNames[int(source())]));
}

void PracticeWindow::setKeyClock(std::shared_ptr<keyer::KeyClock> clock) {
    clock_ = clock;
    key_->setClock(std::move(clock));
}

double PracticeWindow::heardMs() const {
    if (player_->state() != sound::MorsePlayer::State::Stopped) return player_->playedMs();
    if (!soundEndedAt_) return running_ ? 0 : soundMs_;
    return soundMs_ + double((clock_->now() - *soundEndedAt_).count()) / 1000;
}

void PracticeWindow::soundEnded() {
    soundEndedAt_ = clock_->now();
    heardTimer_->stop();
    showHeardGroups();
    practice::announceLines(host_, lblResult, text("RunEnded", QStringLiteral("The sound has ended.")));
}

// Copied on paper or in the head, nothing is typed: the user counts their own errors.
bool PracticeWindow::countingOwnErrors() const { return chkPaper->isChecked() || chkHead->isChecked(); }

void PracticeWindow::copyWayChosen(QCheckBox* chosen) {
    if (chosen->isChecked()) {
        QCheckBox* other = chosen == chkPaper ? chkHead : chkPaper;
        const QSignalBlocker quiet(other);
        other->setChecked(false);
    }
    txtAnswer->setEnabled(mode() == Mode::Send || !countingOwnErrors());
}

// Head copy: each group of the text is shown once its last character has been heard.
void PracticeWindow::showHeardGroups() {
    if (!running_ || !chkHead->isChecked() || mode() != Mode::Copy) return;
    const double heard = heardMs();
    QStringList shown;
    qsizetype character = 0;
    for (const QString& group : sent_.split(u' ', Qt::SkipEmptyParts)) {
        character += group.size();
        if (character > sentEndsMs_.size() || sentEndsMs_[character - 1] > heard) break;
        shown << group;
    }
    const QString text = shown.join(u' ');
    if (txtSent->toPlainText() != text) txtSent->setPlainText(text);
}

// Each character typed into the answer is timed as it comes, on the sound's time.
void PracticeWindow::answerChanged(int position, int removed, int added) {
    if (mode() != Mode::Copy) return;
    const qsizetype at = std::clamp<qsizetype>(position, 0, typedAtMs_.size());
    typedAtMs_.remove(at, std::min<qsizetype>(removed, typedAtMs_.size() - at));
    const double now = heardMs();
    for (int i = 0; i < added; ++i) typedAtMs_.insert(at, now);
    // The document's count may differ by its closing paragraph mark; its text decides.
    typedAtMs_.resize(txtAnswer->document()->characterCount() - 1, now);
}

QStringList PracticeWindow::responseLines(const practice::CopyScore& result) const {
    const QString answer = txtAnswer->toPlainText();
    QList<double> typed;
    for (qsizetype i = 0; i < answer.size() && i < typedAtMs_.size(); ++i)
        if (!answer[i].isSpace()) typed << typedAtMs_[i];
    const QList<practice::ResponseTime> times = practice::responseTimes(result, sentEndsMs_, typed);
    if (times.isEmpty()) return {};
    double total = 0;
    for (const practice::ResponseTime& t : times) total += t.ms;
    QStringList slowest;
    for (const practice::CharacterResponse& c : practice::slowestFirst(times)) {
        if (slowest.size() == 3) break;
        slowest << QStringLiteral("%1 %2 ms").arg(c.character).arg(std::lround(c.meanMs));
    }
    return {text("Response", QStringLiteral("Typed %1 ms after each character on average; slowest: %2"))
                .arg(std::lround(total / double(times.size())))
                .arg(slowest.join(QStringLiteral(", ")))};
}

TimingDialog* PracticeWindow::timingWindow() const {
    return findChild<TimingDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

ProgressDialog* PracticeWindow::progressWindow() const {
    return findChild<ProgressDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

void PracticeWindow::showProgress() { ProgressDialog::showFor(host_, this, progress_, alphabet()); }

// Copying plays the text, with the speeds and the paper copy; sending shows it and keys it.
void PracticeWindow::modeChanged() {
    const bool sending = mode() == Mode::Send;
    // What is heard, not keyed: the conditions on the air, the characters said, the callsign drill.
    // Hidden before the key and its timing show, so that the window never needs room for both.
    findChild<ConditionsButton*>()->setVisible(!sending);
    if (auto* speak = findChild<SpokenCharactersOption*>()) speak->setVisible(!sending);
    if (auto* drill = findChild<CallsignDrillPanel*>()) {
        drill->setVisible(!sending);
        drill->cboScores->setVisible(!sending);
    }
    chkPaper->setVisible(!sending);
    chkHead->setVisible(!sending);
    spnFarnsworth->setEnabled(!sending && !running_);
    cmdKey->setVisible(sending);
    cmdKey->setEnabled(false);
    cmdTiming->setVisible(sending);
    for (QWidget* paper : std::initializer_list<QWidget*>{spnErrors, cmdScorePaper, findChild<QLabel*>(QStringLiteral("lblErrors"))})
        paper->setVisible(!sending);
    txtAnswer->setReadOnly(sending);
    txtAnswer->setEnabled(sending || !countingOwnErrors());
    translate();
}

// The practice text of the next run: groups of the lesson's characters, its new ones first,
// weighted towards the characters missed so far; or the text chosen instead. Nothing, with the
// problem told, when there is none.
QString PracticeWindow::nextPracticeText(QString& problem) {
    const practice::KochCourse koch = course();
    const int lesson = spnLesson->value();
    practice::GroupOptions options;
    options.characters = source() == Source::Koch ? koch.lessonCharacters(lesson) : koch.order();
    if (source() == Source::Koch) options.introduced = koch.newCharacters(lesson);
    options.groupLength = spnGroup->value();
    const auto unit = cboUnit->currentIndex() == 1 ? practice::RunLength::Unit::Minutes : practice::RunLength::Unit::Characters;
    // An overall speed not below the character speed is no Farnsworth spacing.
    const int overallWpm = std::min(spnFarnsworth->value(), spnWPM->value());
    options.characterCount = practice::charactersIn({unit, double(spnLength->value())}, overallWpm);
    options.seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    runConditions_ = findChild<ConditionsButton*>()->forRun(options.seed);
    player_->setConditions(runConditions_);
    if (source() != Source::Koch && source() != Source::Groups)
        return textOfSource(options.characterCount, options.seed, problem);
    options.weights = practice::weightsTowardsMisses(practice::errorRates(progress_.runs()));
    return practice::randomGroups(options);
}

// Words, callsigns, QSO text or the text pane's words, up to `characterCount` characters.
QString PracticeWindow::textOfSource(int characterCount, quint32 seed, QString& problem) const {
    switch (source()) {
    case Source::Words: {
        const QString file = QDir(host_.programFolder()).filePath(practice::wordListFileFor(alphabet()));
        const practice::WordList list = practice::readWordList(file);
        if (!list.ok())
            problem = text("NoWords", QStringLiteral("The list of words %1 cannot be read: %2"))
                          .arg(QDir::toNativeSeparators(file), list.error);
        return list.ok() ? practice::randomWords({list.words, 0, characterCount, seed}) : QString();
    }
    case Source::Callsigns: return practice::callsignsFor(characterCount, seed);
    case Source::Qso: return practice::qsoText(characterCount, seed);
    case Source::Pane: {
        const ui::TextPane* pane = host_.activePane();
        QString words;
        int characters = 0;
        for (const QString& word : (pane ? pane->toPlainText() : QString()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (characters >= characterCount) break;
            words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + word.toUpper();
            characters += int(word.size());
        }
        if (words.isEmpty()) problem = text("PaneEmpty", QStringLiteral("The text pane holds no text to practise."));
        return words;
    }
    case Source::Koch:
    case Source::Groups: break;
    }
    return {};
}

void PracticeWindow::play() {
    player_->stop();
    scoreTimer_->stop();
    endSending();
    QString problem;
    const QString groups = nextPracticeText(problem);
    if (groups.isEmpty()) {
        showResult(problem);
        return;
    }
    if (mode() == Mode::Send) {
        beginSending(groups);
        return;
    }
    const std::optional<QString> morse = morseOf(groups, problem);
    if (!morse) {
        showResult(problem);
        return;
    }
    const sound::SoundSettings sound = sound::SoundSettings::read(host_.settings());
    sound::ToneSettings tone = sound.tone();
    tone.wpm = spnWPM->value();
    tone.farnsworthWpm = spnFarnsworth->value() < tone.wpm ? spnFarnsworth->value() : 0;
    player_->setSettings(tone);
    player_->setLeadInMs(sound.leadInMs);
    player_->setForm(sound::MorseForm::Spaced);
    sent_ = groups;
    sentEndsMs_ = practice::characterEndsMs(*morse, tone);
    soundMs_ = double(sound::MorseLength::of(*morse, tone.clamped(), sound::MorseForm::Spaced)) * 1000 /
               tone.clamped().sampleRate;
    soundEndedAt_.reset();
    awaitPaperCount(false);
    txtAnswer->clear();
    typedAtMs_.clear();
    txtSent->clear();
    lblResult->clear();
    running_ = true;
    setRunning(true);
    if (!countingOwnErrors()) txtAnswer->setFocus();
    auto* speak = findChild<SpokenCharactersOption*>();
    speak->run().stop();  // a spoken run still going, when the option was turned off meanwhile
    if (speak->wanted()) {
        speak->setLocale(alphabet() == practice::Alphabet::Russian ? QLocale(QLocale::Russian) : QLocale(QLocale::English));
        speak->run().setLeadInMs(sound.leadInMs);
        speak->run().start(groups, tone, runConditions_, [this](QChar c) {
            QString unused;
            return morseOf(QString(c), unused);
        });
        return;
    }
    // A device that is missing or refuses is told by errorOccurred.
    if (player_->play(*morse) && chkHead->isChecked()) heardTimer_->start();
}

// The text is shown and keyed on the window's key; the letters read from it appear as keyed.
void PracticeWindow::beginSending(const QString& toKey) {
    QString problem;
    practice::Reading reading = morseReading(problem);
    if (!reading) {
        showResult(problem);
        return;
    }
    reading_ = std::move(reading);
    sent_ = toKey;
    txtSent->setPlainText(toKey);
    txtAnswer->clear();
    lblResult->clear();
    running_ = true;
    setRunning(true);
    const keyer::KeyerSettings stored = keyer::KeyerSettings::read(host_.settings());
    const sound::SoundSettings sound = sound::SoundSettings::read(host_.settings());
    sidetone_->setTone(sound.sidetoneTone());
    sidetone_->setLeadInMs(sound.leadInMs);
    if (sound.sidetone) sidetone_->setEnabled(true);
    key_->begin(spnWPM->value(), [&stored](keyer::MorseKeyer& keyer, keyer::KeyTime now) { stored.applyTo(keyer, now); });
    cmdKey->setFocus(Qt::OtherFocusReason);
    practice::announceLines(host_, txtSent, text("SendThis", QStringLiteral("Key this: %1")).arg(toKey));
}

void PracticeWindow::showKeyedLetters() {
    txtAnswer->setPlainText(practice::lettersOf(key_->notation(), reading_));
    txtAnswer->moveCursor(QTextCursor::End);
}

// What each character's code reads as in the alphabet's dictionary: "" for a code it has not.
practice::Reading PracticeWindow::morseReading(QString& problem) const {
    auto dictionary = std::make_shared<engine::DictionaryEngine>();
    const QString file = QDir(host_.programFolder()).filePath(practice::dictionaryFileFor(codeAlphabet()));
    if (const auto failed = dictionary->load(file)) {
        problem = failed->description;
        return {};
    }
    try {
        auto pass = std::make_shared<engine::ConversionPass>(*dictionary, nullptr, engine::PairDirection::RightToLeft,
                                                             engine::morse::Layout::Spaced);
        return [dictionary, pass](const QString& code) -> QString {
            QStringList elements;
            for (QChar element : code) elements << QString(element);
            const QString spaced = elements.join(u' ');
            if (pass->firstUnknown(spaced)) return {};
            const QString letter = pass->run(spaced).trimmed();
            return letter.contains(u' ') ? QString() : letter;
        };
    } catch (const RaisedError& error) {
        problem = error.info().description;
        return {};
    }
}

void PracticeWindow::endSending() {
    key_->end();
    sidetone_->setEnabled(false);
}

void PracticeWindow::scoreSending() {
    endSending();
    showKeyedLetters();
    const practice::CopyScore result = practice::scoreCopy(sent_, txtAnswer->toPlainText());
    finishRun(QStringLiteral("send"), result.fraction(), practice::talliesOf(result), scoreLines(result));
    cmdTiming->setEnabled(true);
    showTiming();
}

void PracticeWindow::showTiming() {
    TimingDialog::showFor(host_, this, key_->transitions(), key_->heardDotMicroseconds(), reading_);
}

void PracticeWindow::stopAndScore() {
    player_->stop();
    findChild<SpokenCharactersOption*>()->run().stop();
    scoreTimer_->stop();
    heardTimer_->stop();
    score();
}

void PracticeWindow::score() {
    if (!running_) return;
    running_ = false;
    setRunning(false);
    if (mode() == Mode::Send) {
        scoreSending();
        return;
    }
    heardTimer_->stop();
    txtSent->setPlainText(sent_);
    if (countingOwnErrors()) {
        awaitPaperCount(true);
        showResult(text("PaperCount", QStringLiteral("Count your errors against what was sent, then press Score.")));
        spnErrors->setFocus();
        return;
    }
    const practice::CopyScore result = practice::scoreCopy(sent_, txtAnswer->toPlainText());
    finishRun(QStringLiteral("copy"), result.fraction(), practice::talliesOf(result),
              scoreLines(result) + responseLines(result));
}

QStringList PracticeWindow::scoreLines(const practice::CopyScore& result) const {
    QStringList lines;
    lines << text("Result", QStringLiteral("%1 of %2 right (%3 %): %4 missed, %5 wrong, %6 added."))
                 .arg(result.right).arg(result.sent).arg(percentOf(result.fraction()))
                 .arg(result.missed).arg(result.wrong).arg(result.inserted);
    if (!result.confusions.isEmpty()) {
        QStringList taken;
        for (const auto& c : result.confusions) taken << QStringLiteral("%1 → %2").arg(c.sent).arg(c.typed);
        lines << text("Confusions", QStringLiteral("Taken for another: %1")).arg(taken.join(QStringLiteral(", ")));
    }
    return lines;
}

// Copy on paper or in the head: the user's own count of errors. Which characters they were is
// not known, so the run counts for the lesson and not for the characters' error rates.
void PracticeWindow::scorePaperCopy() {
    if (!awaitingPaper_) return;
    const int sent = practice::countCharacters(sent_);
    const double fraction = practice::paperCopyFraction(sent, spnErrors->value());
    awaitPaperCount(false);
    const int right = static_cast<int>(std::lround(fraction * sent));
    const bool head = chkHead->isChecked();
    QStringList lines{(head ? text("HeadResult", QStringLiteral("%1 of %2 right (%3 %) in the head."))
                            : text("PaperResult", QStringLiteral("%1 of %2 right (%3 %) on paper.")))
                          .arg(right).arg(sent).arg(percentOf(fraction))};
    finishRun(head ? QStringLiteral("head") : QStringLiteral("paper"), fraction, {}, lines);
}

int PracticeWindow::percentOf(double fraction) {
    // Whole percents, never rounded up to a pass: 0.29 is 29, not 28.99...
    return static_cast<int>(std::floor(fraction * 100 + 1e-9));
}

void PracticeWindow::finishRun(const QString& mode, double fraction, const QMap<QChar, practice::CharacterTally>& tallies,
                               QStringList lines) {
    const int lesson = spnLesson->value();
    // The course moves on by a Koch lesson copied; a sending run, or one of another text, is
    // scored and kept only.
    const bool koch = source() == Source::Koch;
    const bool moves = koch && mode != QStringLiteral("send");
    const int next = moves ? course().lessonAfter(lesson, fraction) : lesson;
    progress_.setLesson(alphabet(), next);
    if (next > lesson) lines << text("NextLesson", QStringLiteral("90 % or more: lesson %1 is next.")).arg(next);
    else if (!practice::KochCourse::passes(fraction) && moves)
        lines << text("SameLesson", QStringLiteral("Below 90 %: practise lesson %1 again.")).arg(lesson);
    const auto problem = progress_.addRun({QDateTime::currentDateTimeUtc(), mode, alphabet(), lesson, fraction, tallies,
                                           QString::fromLatin1(SourceNames[int(source())])});
    QStringList worst;
    for (const auto& rate : practice::errorRates(progress_.runs())) {
        if (rate.errors == 0 || worst.size() == 5) break;
        worst << QStringLiteral("%1 %2 %").arg(rate.character).arg(static_cast<int>(std::lround(rate.rate() * 100)));
    }
    if (!worst.isEmpty()) lines << text("Worst", QStringLiteral("Most missed so far: %1")).arg(worst.join(QStringLiteral(", ")));
    showResult(lines.join(u'\n'));
    showProgressProblem(problem);
    // Charts that are open take the run in.
    if (ProgressDialog* charts = progressWindow(); charts && charts->isVisible()) charts->setRuns(progress_.runs(), alphabet());
    if (next != lesson) spnLesson->setValue(next);
}

// What the window tells (a score, a problem) is text it writes by itself: screen readers are told
// it too.
void PracticeWindow::showResult(const QString& result) {
    lblResult->setText(result);
    practice::announceLines(host_, lblResult, result);
}

void PracticeWindow::addToResult(const QString& told) {
    lblResult->setText(lblResult->text().isEmpty() ? told : lblResult->text() + u'\n' + told);
    practice::announceLines(host_, lblResult, told);
}

void PracticeWindow::awaitPaperCount(bool waiting) {
    awaitingPaper_ = waiting;
    spnErrors->setRange(0, std::max(practice::countCharacters(sent_), 0));
    spnErrors->setValue(0);
    spnErrors->setEnabled(waiting);
    cmdScorePaper->setEnabled(waiting);
    cmdScorePaper->setDefault(waiting);
}

void PracticeWindow::playerFailed(const QString& detail) {
    running_ = false;
    setRunning(false);
    const QString told = text("NoSound", QStringLiteral("The practice cannot be heard: no sound device works."));
    showResult(detail.isEmpty() ? told : told + u'\n' + detail);
}

void PracticeWindow::showProgressProblem(practice::PracticeProgress::Problem problem) {
    using Problem = practice::PracticeProgress::Problem;
    QString told;
    switch (problem) {
    case Problem::None:
        if (!progress_.keptAside().isEmpty())
            told = text("DamagedKeptAside", QStringLiteral("The practice file could not be read and was kept as %1."))
                       .arg(QDir::toNativeSeparators(progress_.keptAside()));
        break;
    case Problem::Damaged:
        told = text("Damaged", QStringLiteral("The practice file %1 could not be read; it will be kept under a new name."))
                   .arg(QDir::toNativeSeparators(progress_.path()));
        break;
    case Problem::CannotRead:
    case Problem::CannotWrite:
        told = text(problem == Problem::CannotRead ? "CannotRead" : "CannotStore",
                    problem == Problem::CannotRead ? QStringLiteral("The practice file cannot be read: %1")
                                                   : QStringLiteral("The run cannot be stored: %1"))
                   .arg(progress_.fileProblem().message());
        break;
    }
    if (told.isEmpty()) return;
    addToResult(told);
}

void PracticeWindow::setRunning(bool running) {
    cmdStop->setEnabled(running);
    cmdPlay->setDefault(!running);
    for (QWidget* w : std::initializer_list<QWidget*>{cboMode, cboAlphabet, cboSource, txtOrder, chkPaper, chkHead, spnLesson, spnGroup, spnLength, cboUnit, spnWPM})
        w->setEnabled(!running);
    spnFarnsworth->setEnabled(!running && mode() == Mode::Copy);
    if (!running) enableSourceFields();
}

void PracticeWindow::enableSourceFields() {
    spnLesson->setEnabled(!running_ && source() == Source::Koch);
    spnGroup->setEnabled(!running_ && (source() == Source::Koch || source() == Source::Groups));
}
