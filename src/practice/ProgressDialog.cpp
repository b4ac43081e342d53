#include "practice/ProgressDialog.h"

#include "platform/ui/DialogSize.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QPainter>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString Section = QStringLiteral("frmProgress");

bool isSending(const practice::PracticeRun& run) { return run.mode == QStringLiteral("send"); }

QChartView* chartView(QWidget* parent, const char* name) {
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMinimumSize(240, 160);
    return view;
}

}  // namespace

ProgressDialog* ProgressDialog::showFor(ui::WindowHost& host, QWidget* owner, const practice::PracticeProgress& progress,
                                        practice::Alphabet alphabet) {
    auto* dialog = owner->findChild<ProgressDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new ProgressDialog(host, owner);
    else dialog->translate();
    dialog->setRuns(progress.runs(), alphabet);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

ProgressDialog::ProgressDialog(ui::WindowHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmProgress"));
    setSizeGripEnabled(true);
    ui::addHelpKey(this, host_, QStringLiteral("practice.html#progress"));
    cboKind = new QComboBox(this);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    cboKind->addItems({QStringLiteral("Copying"), QStringLiteral("Sending")});
    auto* kindCaption = new QLabel(this);
    kindCaption->setObjectName(QStringLiteral("lblKind"));
    kindCaption->setBuddy(cboKind);
    tabCharts = new QTabWidget(this);
    tabCharts->setObjectName(QStringLiteral("tabCharts"));
    // At the smallest size the tabs' names are cut short rather than scrolled.
    tabCharts->setUsesScrollButtons(false);
    tabCharts->setElideMode(Qt::ElideRight);
    chtScores = chartView(tabCharts, "chtScores");
    chtErrors = chartView(tabCharts, "chtErrors");
    tabCharts->addTab(chtScores, QString());
    tabCharts->addTab(chtErrors, QString());
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto* kind = new QHBoxLayout;
    kind->addWidget(kindCaption);
    kind->addWidget(cboKind);
    kind->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kind);
    layout->addWidget(tabCharts, 1);
    layout->addLayout(buttons);

    connect(cboKind, &QComboBox::currentIndexChanged, this, &ProgressDialog::redraw);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    translate();
    resize(QSize(600, 420).boundedTo(ui::roomForDialogs(this)).expandedTo(minimumSizeHint()));
}

QString ProgressDialog::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

void ProgressDialog::translate() {
    setWindowTitle(text("Title", QStringLiteral("Practice Progress")));
    if (auto* caption = findChild<QLabel*>(QStringLiteral("lblKind"))) caption->setText(text("lblKind", QStringLiteral("&Runs of:")));
    cboKind->setItemText(0, text("Copying", QStringLiteral("copying")));
    cboKind->setItemText(1, text("Sending", QStringLiteral("sending")));
    tabCharts->setTabText(0, text("tabScores", QStringLiteral("&Score per lesson")));
    tabCharts->setTabText(1, text("tabErrors", QStringLiteral("&Errors per character")));
    cmdClose->setText(text("cmdClose", QStringLiteral("&Close")));
    redraw();
}

void ProgressDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) translate();
    if (event->type() == QEvent::PaletteChange) redraw();
    QDialog::changeEvent(event);
}

void ProgressDialog::setRuns(const QList<practice::PracticeRun>& runs, practice::Alphabet alphabet) {
    runs_ = practice::runsOf(runs, alphabet);
    redraw();
}

QList<practice::PracticeRun> ProgressDialog::shownRuns() const {
    const bool sending = cboKind->currentIndex() == 1;
    QList<practice::PracticeRun> shown;
    for (const practice::PracticeRun& run : runs_)
        if (isSending(run) == sending) shown.append(run);
    return shown;
}

void ProgressDialog::redraw() {
    drawScores();
    drawErrors();
}

// The chart in the palette's colours: its background the base, its texts and lines the text.
void ProgressDialog::colourFromPalette(QChart* chart) const {
    const QPalette& p = palette();
    chart->setTheme(p.color(QPalette::Base).lightness() < 128 ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setBackgroundBrush(p.color(QPalette::Base));
    chart->setTitleBrush(p.color(QPalette::Text));
    chart->legend()->setLabelColor(p.color(QPalette::Text));
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(p.color(QPalette::Text));
        axis->setTitleBrush(p.color(QPalette::Text));
        axis->setLinePenColor(p.color(QPalette::Text));
        axis->setGridLineColor(p.color(QPalette::Mid));
    }
}

void ProgressDialog::drawScores() {
    QChart* chart = chtScores->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);  // which gives the axis back to us
        delete axis;
    }
    const QMap<int, QList<practice::LessonScore>> scores = practice::scoresPerLesson(shownRuns());
    // The lessons practised last.
    QList<int> lessons = scores.keys();
    std::sort(lessons.begin(), lessons.end(), [&](int a, int b) { return scores[a].last().when > scores[b].last().when; });
    if (lessons.size() > ShownLessons) lessons.resize(ShownLessons);
    std::sort(lessons.begin(), lessons.end());

    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("dd.MM HH:mm"));
    time->setTitleText(text("AxisTime", QStringLiteral("When")));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %%"));
    percent->setTitleText(text("AxisScore", QStringLiteral("Right")));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    QDateTime first, last;
    QStringList told;
    for (int lesson : lessons) {
        auto* line = new QLineSeries;
        line->setName(text("Lesson", QStringLiteral("Lesson %1")).arg(lesson));
        line->setPointsVisible(true);
        for (const practice::LessonScore& score : scores[lesson]) {
            line->append(double(score.when.toMSecsSinceEpoch()), score.fraction * 100);
            if (!first.isValid() || score.when < first) first = score.when;
            if (!last.isValid() || score.when > last) last = score.when;
        }
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(percent);
        told << text("LessonTold", QStringLiteral("lesson %1: %2 runs, last %3 %"))
                    .arg(lesson)
                    .arg(scores[lesson].size())
                    .arg(std::lround(scores[lesson].last().fraction * 100));
    }
    if (first.isValid()) {
        // The pass mark across the whole time.
        auto* pass = new QLineSeries;
        pass->setObjectName(QStringLiteral("passMark"));
        pass->setName(text("PassMark", QStringLiteral("Next lesson at 90 %")));
        const QDateTime end = last > first ? last : first.addSecs(60);
        pass->append(double(first.toMSecsSinceEpoch()), practice::PassingFraction * 100);
        pass->append(double(end.toMSecsSinceEpoch()), practice::PassingFraction * 100);
        QPen dashed(palette().color(QPalette::Text), 1, Qt::DashLine);
        chart->addSeries(pass);
        pass->setPen(dashed);
        pass->attachAxis(time);
        pass->attachAxis(percent);
        time->setRange(first, end);
    }
    chart->setTitle(lessons.isEmpty() ? text("NoRuns", QStringLiteral("No runs yet.")) : QString());
    colourFromPalette(chart);
    chtScores->setAccessibleName(text("chtScores", QStringLiteral("Score per lesson")));
    chtScores->setAccessibleDescription(told.isEmpty() ? text("NoRuns", QStringLiteral("No runs yet."))
                                                       : told.join(QStringLiteral("; ")));
}

void ProgressDialog::drawErrors() {
    QChart* chart = chtErrors->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);  // which gives the axis back to us
        delete axis;
    }
    QList<practice::CharacterErrorRate> rates = practice::errorRates(shownRuns());
    if (rates.size() > ShownCharacters) rates.resize(ShownCharacters);
    auto* set = new QBarSet(text("ErrorRate", QStringLiteral("Error rate")));
    set->setColor(palette().color(QPalette::Highlight));
    set->setBorderColor(palette().color(QPalette::Text));
    QStringList characters, told;
    for (const practice::CharacterErrorRate& rate : rates) {
        characters << QString(rate.character);
        set->append(rate.rate() * 100);
        told << QStringLiteral("%1 %2 %").arg(rate.character).arg(std::lround(rate.rate() * 100));
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    auto* axis = new QBarCategoryAxis;
    axis->append(characters);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %%"));
    chart->addAxis(axis, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    bars->attachAxis(axis);
    bars->attachAxis(percent);
    chart->legend()->setVisible(false);
    chart->setTitle(rates.isEmpty() ? text("NoRuns", QStringLiteral("No runs yet.")) : QString());
    colourFromPalette(chart);
    set->setColor(palette().color(QPalette::Highlight));
    chtErrors->setAccessibleName(text("chtErrors", QStringLiteral("Errors per character, the worst first")));
    chtErrors->setAccessibleDescription(told.isEmpty() ? text("NoRuns", QStringLiteral("No runs yet.")) : told.join(QStringLiteral(", ")));
}
