#pragma once

#include "practice/KochCourse.h"
#include "practice/PracticeProgress.h"

#include <QDialog>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace ui {
class WindowHost;
}

// The user's progress in charts: the score of each run over time, a line for each lesson (the
// last lessons practised) with the 90 % that opens the next one, and the error rate of each
// character, the worst first. For one alphabet, copying or sending.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    // The progress window of `owner` (made on the first call), showing `progress`.
    static ProgressDialog* showFor(ui::WindowHost& host, QWidget* owner, const practice::PracticeProgress& progress,
                                   practice::Alphabet alphabet);

    ProgressDialog(ui::WindowHost& host, QWidget* parent);

    void setRuns(const QList<practice::PracticeRun>& runs, practice::Alphabet alphabet);
    void translate();

    // The most lessons the score chart draws, the latest practised.
    static constexpr int ShownLessons = 6;
    // The most characters the error chart draws, the worst.
    static constexpr int ShownCharacters = 20;

    QComboBox* cboKind = nullptr;  // copying or sending
    QTabWidget* tabCharts = nullptr;
    QChartView* chtScores = nullptr;
    QChartView* chtErrors = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString text(const char* key, const QString& builtIn) const;
    QList<practice::PracticeRun> shownRuns() const;
    void redraw();
    void drawScores();
    void drawErrors();
    void colourFromPalette(QChart* chart) const;

    ui::WindowHost& host_;
    QList<practice::PracticeRun> runs_;
};
