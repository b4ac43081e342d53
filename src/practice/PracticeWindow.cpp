#include "practice/PracticeWindow.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/MorseForms.h"
#include "platform/ErrorInfo.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/DialogSize.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"
#include "practice/CallsignDrillPanel.h"
#include "practice/ConditionsDialog.h"
#include "practice/CopyScore.h"
#include "practice/KochCourse.h"
#include "practice/PracticeText.h"
#include "practice/SpokenCharacters.h"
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
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString Section = QStringLiteral("frmPractice");
constexpr int DefaultWpm = 20;
constexpr int DefaultFarnsworthWpm = 15;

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
      player_(std::make_unique<sound::MorsePlayer>(outputs)) {
    setObjectName(QStringLiteral("frmPractice"));
    ui::addHelpKey(this, host_, QStringLiteral("practice.html"));
    build();
    // Each character said after it plays, with a player of its own, beside the paper score.
    auto* speak = new SpokenCharactersOption(host_, outputs, this);
    static_cast<QBoxLayout*>(layout()->itemAt(3)->layout())->insertWidget(3, speak);
    connect(&speak->run(), &SpokenRun::finished, scoreTimer_, qOverload<>(&QTimer::start));
    connect(&speak->run(), &SpokenRun::failed, this, &PracticeWindow::playerFailed);
    // The callsign drill, with its own player: its line beside the buttons, its scores beside the speeds.
    auto* drill = new CallsignDrillPanel(host_, std::move(outputs), lblResult, spnWPM, this);
    static_cast<QBoxLayout*>(layout()->itemAt(1)->layout())->insertWidget(3, drill, 1);
    auto* form = static_cast<QFormLayout*>(layout()->itemAt(0)->layout());
    int speedsRow = 0;
    form->getWidgetPosition(findChild<QLabel*>(QStringLiteral("lblWPM")), &speedsRow, nullptr);
    static_cast<QBoxLayout*>(form->itemAt(speedsRow, QFormLayout::FieldRole)->layout())->addWidget(drill->cboScores, 1);
    translate();
    showProgressProblem(progress_.load());
    alphabetChanged();
    setRunning(false);
    awaitPaperCount(false);
    connect(player_.get(), &sound::MorsePlayer::finished, this, [this] { scoreTimer_->start(); });
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this,
            [this](sound::AudioError, const QString& detail) { playerFailed(detail); });
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::build() {
    cboAlphabet = new QComboBox(this);
    cboAlphabet->setObjectName(QStringLiteral("cboAlphabet"));
    cboAlphabet->addItems({QStringLiteral("Latin"), QStringLiteral("Russian")});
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
    scoreTimer_ = new QTimer(this);
    scoreTimer_->setObjectName(QStringLiteral("tmrScore"));
    scoreTimer_->setSingleShot(true);
    scoreTimer_->setInterval(ScoreAfterEndMs);

    auto* form = new QFormLayout;
    auto row = [&](const char* name, QWidget* field, QLayout* fields = nullptr) {
        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setBuddy(field);
        if (fields) form->addRow(caption, fields);
        else form->addRow(caption, field);
    };
    row("lblAlphabet", cboAlphabet);
    row("lblOrder", txtOrder);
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
    form->addRow(QString(), chkPaper);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPlay);
    buttons->addWidget(cmdStop);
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
    auto* paper = new QHBoxLayout;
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

    connect(cboAlphabet, &QComboBox::currentIndexChanged, this, &PracticeWindow::alphabetChanged);
    connect(txtOrder, &QLineEdit::editingFinished, this, &PracticeWindow::orderEdited);
    connect(spnLesson, &QSpinBox::valueChanged, this, &PracticeWindow::lessonChanged);
    connect(cmdPlay, &QPushButton::clicked, this, &PracticeWindow::play);
    connect(cmdStop, &QPushButton::clicked, this, &PracticeWindow::stopAndScore);
    connect(cmdScorePaper, &QPushButton::clicked, this, &PracticeWindow::scorePaperCopy);
    connect(chkPaper, &QCheckBox::toggled, txtAnswer, &QWidget::setDisabled);
    connect(scoreTimer_, &QTimer::timeout, this, &PracticeWindow::score);
}

QString PracticeWindow::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

// Captions the language file has no text for keep the English ones.
void PracticeWindow::translate() {
    setWindowTitle(text("Title", QStringLiteral("Practice")));
    const std::pair<const char*, const char*> captions[] = {
        {"lblAlphabet", "&Alphabet:"}, {"lblOrder", "Course or&der:"}, {"lblLesson", "&Lesson:"},        {"lblGroup", "&Group length:"},
        {"lblLength", "&Run length:"}, {"lblWPM", "Character &speed:"}, {"lblFarnsworth", "&Overall speed:"},
        {"lblAnswer", "&What you hear:"}, {"lblSent", "What was sent:"},
        {"lblErrors", "&Errors on paper:"},
    };
    for (const auto& [name, builtIn] : captions) {
        if (auto* caption = findChild<QLabel*>(QString::fromLatin1(name)))
            caption->setText(text(name, QString::fromLatin1(builtIn)));
    }
    cmdPlay->setText(text("cmdPlay", QStringLiteral("&Play")));
    cmdStop->setText(text("cmdStop", QStringLiteral("S&top and score")));
    cmdScorePaper->setText(text("cmdScorePaper", QStringLiteral("S&core")));
    chkPaper->setText(text("chkPaper", QStringLiteral("Cop&y on paper (count your own errors)")));
    cboAlphabet->setItemText(0, text("Latin", QStringLiteral("Latin")));
    cboAlphabet->setItemText(1, text("Russian", QStringLiteral("Russian")));
    cboUnit->setItemText(0, text("Characters", QStringLiteral("characters")));
    cboUnit->setItemText(1, text("Minutes", QStringLiteral("minutes")));
    // The language files drop a leading blank, so the suffix gets its own here.
    spnWPM->setSuffix(u' ' + text("WpmSuffix", QStringLiteral("WPM")));
    spnFarnsworth->setSuffix(spnWPM->suffix());
    for (QWidget* field : {static_cast<QWidget*>(cboUnit), static_cast<QWidget*>(txtSent), static_cast<QWidget*>(lblResult)})
        field->setAccessibleName(text(field->objectName().toLatin1().constData(), field->objectName()));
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
        lblResult->setText(check.problem == practice::OrderProblem::TooShort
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
    DictionaryEngine dictionary;
    const QString file = QDir(host_.programFolder()).filePath(practice::dictionaryFileFor(alphabet()));
    if (const auto failed = dictionary.load(file)) {
        problem = failed->description;
        return std::nullopt;
    }
    try {
        const ConversionPass pass(dictionary, nullptr, DictionaryEngine::ModeLeftToRight, morse::Layout::Spaced);
        if (pass.firstUnknown(plain)) {
            problem = text("NoCode", QStringLiteral("The dictionary has no code for a character of the lesson."));
            return std::nullopt;
        }
        return morse::plainSpaces(pass.run(plain));
    } catch (const RaisedError& error) {
        problem = error.info().description;
        return std::nullopt;
    }
}

void PracticeWindow::play() {
    player_->stop();
    scoreTimer_->stop();
    const practice::KochCourse koch = course();
    const int lesson = spnLesson->value();
    practice::GroupOptions options;
    options.characters = koch.lessonCharacters(lesson);
    options.introduced = koch.newCharacters(lesson);
    options.groupLength = spnGroup->value();
    const auto unit = cboUnit->currentIndex() == 1 ? practice::RunLength::Unit::Minutes : practice::RunLength::Unit::Characters;
    // An overall speed not below the character speed is no Farnsworth spacing.
    const int overallWpm = std::min(spnFarnsworth->value(), spnWPM->value());
    options.characterCount = practice::charactersIn({unit, double(spnLength->value())}, overallWpm);
    options.seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    const sound::AirConditions conditions = findChild<ConditionsButton*>()->forRun(options.seed);
    player_->setConditions(conditions);
    options.weights = practice::weightsTowardsMisses(practice::errorRates(progress_.runs()));
    const QString groups = practice::randomGroups(options);

    QString problem;
    const std::optional<QString> morse = morseOf(groups, problem);
    if (!morse) {
        lblResult->setText(problem);
        return;
    }
    sound::ToneSettings tone = sound::SoundSettings::read(host_.settings()).tone();
    tone.wpm = spnWPM->value();
    tone.farnsworthWpm = spnFarnsworth->value() < tone.wpm ? spnFarnsworth->value() : 0;
    player_->setSettings(tone);
    player_->setForm(sound::MorseForm::Spaced);
    sent_ = groups;
    awaitPaperCount(false);
    txtAnswer->clear();
    txtSent->clear();
    lblResult->clear();
    running_ = true;
    setRunning(true);
    if (!chkPaper->isChecked()) txtAnswer->setFocus();
    auto* speak = findChild<SpokenCharactersOption*>();
    speak->run().stop();  // a spoken run still going, when the option was turned off meanwhile
    if (speak->wanted()) {
        speak->setLocale(alphabet() == practice::Alphabet::Russian ? QLocale(QLocale::Russian) : QLocale(QLocale::English));
        speak->run().start(groups, tone, conditions, [this](QChar c) {
            QString unused;
            return morseOf(QString(c), unused);
        });
        return;
    }
    // A device that is missing or refuses is told by errorOccurred.
    player_->play(*morse);
}

void PracticeWindow::stopAndScore() {
    player_->stop();
    findChild<SpokenCharactersOption*>()->run().stop();
    scoreTimer_->stop();
    score();
}

void PracticeWindow::score() {
    if (!running_) return;
    running_ = false;
    setRunning(false);
    txtSent->setPlainText(sent_);
    if (chkPaper->isChecked()) {
        awaitPaperCount(true);
        showResult(text("PaperCount", QStringLiteral("Count your errors against what was sent, then press Score.")));
        spnErrors->setFocus();
        return;
    }
    const practice::CopyScore result = practice::scoreCopy(sent_, txtAnswer->toPlainText());
    QStringList lines;
    lines << text("Result", QStringLiteral("%1 of %2 right (%3 %): %4 missed, %5 wrong, %6 added."))
                 .arg(result.right).arg(result.sent).arg(percentOf(result.fraction()))
                 .arg(result.missed).arg(result.wrong).arg(result.inserted);
    if (!result.confusions.isEmpty()) {
        QStringList taken;
        for (const auto& c : result.confusions) taken << QStringLiteral("%1 → %2").arg(c.sent).arg(c.typed);
        lines << text("Confusions", QStringLiteral("Taken for another: %1")).arg(taken.join(QStringLiteral(", ")));
    }
    finishRun(QStringLiteral("copy"), result.fraction(), practice::talliesOf(result), lines);
}

// Copy on paper: the user's own count of errors. Which characters they were is not known, so
// the run counts for the lesson and not for the characters' error rates.
void PracticeWindow::scorePaperCopy() {
    if (!awaitingPaper_) return;
    const int sent = practice::countCharacters(sent_);
    const double fraction = practice::paperCopyFraction(sent, spnErrors->value());
    awaitPaperCount(false);
    const int right = static_cast<int>(std::lround(fraction * sent));
    QStringList lines{text("PaperResult", QStringLiteral("%1 of %2 right (%3 %) on paper."))
                          .arg(right).arg(sent).arg(percentOf(fraction))};
    finishRun(QStringLiteral("paper"), fraction, {}, lines);
}

int PracticeWindow::percentOf(double fraction) {
    // Whole percents, never rounded up to a pass: 0.29 is 29, not 28.99...
    return static_cast<int>(std::floor(fraction * 100 + 1e-9));
}

void PracticeWindow::finishRun(const QString& mode, double fraction, const QMap<QChar, practice::CharacterTally>& tallies,
                               QStringList lines) {
    const int lesson = spnLesson->value();
    const int next = course().lessonAfter(lesson, fraction);
    progress_.setLesson(alphabet(), next);
    if (next > lesson) lines << text("NextLesson", QStringLiteral("90 % or more: lesson %1 is next.")).arg(next);
    else if (!practice::KochCourse::passes(fraction))
        lines << text("SameLesson", QStringLiteral("Below 90 %: practise lesson %1 again.")).arg(lesson);
    const auto problem =
        progress_.addRun({QDateTime::currentDateTimeUtc(), mode, alphabet(), lesson, fraction, tallies});
    QStringList worst;
    for (const auto& rate : practice::errorRates(progress_.runs())) {
        if (rate.errors == 0 || worst.size() == 5) break;
        worst << QStringLiteral("%1 %2 %").arg(rate.character).arg(static_cast<int>(std::lround(rate.rate() * 100)));
    }
    if (!worst.isEmpty()) lines << text("Worst", QStringLiteral("Most missed so far: %1")).arg(worst.join(QStringLiteral(", ")));
    showResult(lines.join(u'\n'));
    showProgressProblem(problem);
    if (next != lesson) spnLesson->setValue(next);
}

// The score is text the window writes by itself: screen readers are told it line by line,
// unless View > Announce New Text is off.
void PracticeWindow::showResult(const QString& result) {
    lblResult->setText(result);
    if (host_.settings().read(keys::section::Options, keys::AnnounceText, keys::DefaultAnnounceText) == QStringLiteral("0"))
        return;
    for (const QString& line : ui::spokenLines(result)) ui::announce(lblResult, 0, line);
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
    lblResult->setText(detail.isEmpty() ? told : told + u'\n' + detail);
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
    lblResult->setText(lblResult->text().isEmpty() ? told : lblResult->text() + u'\n' + told);
}

void PracticeWindow::setRunning(bool running) {
    cmdStop->setEnabled(running);
    cmdPlay->setDefault(!running);
    for (QWidget* w : std::initializer_list<QWidget*>{cboAlphabet, txtOrder, chkPaper, spnLesson, spnGroup, spnLength, cboUnit, spnWPM, spnFarnsworth})
        w->setEnabled(!running);
}
