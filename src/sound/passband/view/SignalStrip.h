#pragma once

#include "sound/passband/PassbandAnalyser.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace passband {

class WaterfallView;

// The signal in view, above the Morse pane while a signal is read: the waterfall of the passband
// with the tracked tone and the filter around it; "Follow the strongest tone" (automatic
// frequency control: the strongest keyed tone is tracked) or a tone locked by a click or the
// arrow keys; the filter's width (100 to 1,000 Hz); and what is heard: the tone, the speed, the
// signal-to-noise ratio and the squelch. Its owner feeds it the samples (or rows of a spectrum
// made elsewhere) and what the decoder reads, and hands the lock and the filter to the decoder.
class SignalStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int LeastFilterHz = 100;
    static constexpr int MostFilterHz = 1000;
    static constexpr int DefaultFilterHz = 250;

    // What the decoder reads: its tone (0 for none yet), its speed (0 for none yet) and its squelch.
    struct Reading {
        double toneHz = 0;
        double wpm = 0;
        bool squelchOpen = false;
        double squelchDb = 0;
    };
    // The text of a key of the language file's section "frmSignal"; "" leaves the built-in one.
    using Texts = std::function<QString(const QString& key)>;

    explicit SignalStrip(QWidget* parent = nullptr);
    ~SignalStrip() override;

    void translate(const Texts& text);

    // A new signal at `sampleRate`: the picture and what was heard are cleared (the lock, the
    // following and the filter stay); the strip shows.
    void start(double sampleRate);
    void feed(std::span<const float> samples);
    void addRow(const SpectrumRow& row);
    void showReading(const Reading& reading);
    // While every signal is read: the tone and speed of each line read, in the order they began.
    void showSignals(const std::vector<Reading>& readings);

    // The tone tracked: the one locked, else the strongest keyed one while it is followed, else
    // the decoder's.
    std::optional<double> trackedTone() const;
    std::optional<double> lockedTone() const { return locked_; }
    void lockTone(std::optional<double> hz);
    bool followsStrongest() const;
    void setFollowsStrongest(bool on);
    int filterWidth() const;
    void setFilterWidth(int hz);
    WaterfallView* waterfall() const { return waterfall_; }

    // Lays the strip over the top of `pane` (a sibling, or taken into its parent), which gives up
    // the room; nothing while the strip is hidden.
    void placeAbove(QWidget* pane);

signals:
    // A tone was chosen (a click, or the arrow keys on the picture): following stops.
    void toneLocked(double hz);
    // Following the strongest keyed tone was switched; on, the lock is released.
    void followingChanged(bool on);
    void filterWidthChanged(int hz);
    // The strip was shown or hidden ("Hide", or Escape on it): the pane below it is laid out again.
    void shownChanged(bool shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void showTracked();
    void showHeard(const QStringList& parts);
    QString text(const char* key, const char* builtIn) const;

    Texts texts_;
    std::unique_ptr<PassbandAnalyser> analyser_;
    WaterfallView* waterfall_ = nullptr;
    QCheckBox* chkFollow_ = nullptr;
    QLabel* lblFilter_ = nullptr;
    QSpinBox* spnFilter_ = nullptr;
    QLabel* lblHeard_ = nullptr;
    QToolButton* cmdHide_ = nullptr;
    std::optional<double> locked_;
    std::optional<double> strongest_;
    Reading reading_;
    std::vector<Reading> signals_;
};

}  // namespace passband
