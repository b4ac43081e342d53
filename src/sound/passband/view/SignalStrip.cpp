#include "sound/passband/view/SignalStrip.h"

#include "sound/passband/view/WaterfallView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace passband {
namespace {

// The strip's height, when the pane below it has room for twice as much.
constexpr int PreferredHeight = 140;

}  // namespace

SignalStrip::SignalStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraSignal"));
    setAutoFillBackground(true);
    build();
    translate({});
    hide();
}

SignalStrip::~SignalStrip() = default;

void SignalStrip::build() {
    waterfall_ = new WaterfallView(this);
    chkFollow_ = new QCheckBox(this);
    chkFollow_->setObjectName(QStringLiteral("chkFollowStrongest"));
    lblFilter_ = new QLabel(this);
    lblFilter_->setObjectName(QStringLiteral("lblFilter"));
    spnFilter_ = new QSpinBox(this);
    spnFilter_->setObjectName(QStringLiteral("spnFilter"));
    spnFilter_->setRange(LeastFilterHz, MostFilterHz);
    spnFilter_->setSingleStep(50);
    spnFilter_->setValue(DefaultFilterHz);
    lblFilter_->setBuddy(spnFilter_);
    lblHeard_ = new QLabel(this);
    lblHeard_->setObjectName(QStringLiteral("lblHeard"));
    lblHeard_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The readings may be cut rather than widen the window.
    lblHeard_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblHeard_->setMinimumWidth(40);
    cmdHide_ = new QToolButton(this);
    cmdHide_->setObjectName(QStringLiteral("cmdHideSignal"));
    cmdHide_->setAutoRaise(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(chkFollow_);
    controls->addSpacing(8);
    controls->addWidget(lblFilter_);
    controls->addWidget(spnFilter_);
    controls->addSpacing(8);
    controls->addWidget(lblHeard_, 1);
    controls->addWidget(cmdHide_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(waterfall_, 1);
    layout->addLayout(controls);
    waterfall_->setFilterWidth(DefaultFilterHz);
    setFocusProxy(waterfall_);

    connect(waterfall_, &WaterfallView::toneChosen, this, [this](double hz) {
        lockTone(hz);
        emit toneLocked(hz);
    });
    connect(chkFollow_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) locked_.reset();
        showTracked();
        emit followingChanged(on);
    });
    connect(spnFilter_, &QSpinBox::valueChanged, this, [this](int hz) {
        waterfall_->setFilterWidth(hz);
        emit filterWidthChanged(hz);
    });
    connect(cmdHide_, &QToolButton::clicked, this, [this] {
        hide();
        emit shownChanged(false);
    });
}

QString SignalStrip::text(const char* key, const char* builtIn) const {
    const QString found = texts_ ? texts_(QString::fromLatin1(key)) : QString();
    return found.isEmpty() ? QString::fromUtf8(builtIn) : found;
}

void SignalStrip::translate(const Texts& text) {
    texts_ = text;
    waterfall_->setAccessibleName(this->text("picWaterfall", "Spectrum of the signal"));
    waterfall_->setToolTip(this->text("picWaterfallTT",
                                      "Click a tone to read it; Left and Right move the tone read (with Shift in larger steps)"));
    chkFollow_->setText(this->text("chkFollowStrongest", "Follow the strongest &tone"));
    lblFilter_->setText(this->text("lblFilter", "Filter &width:"));
    spnFilter_->setSuffix(u' ' + this->text("Hz", "Hz"));
    cmdHide_->setText(this->text("cmdHideSignal", "Hide"));
    cmdHide_->setToolTip(this->text("cmdHideSignalTT", "Hide the spectrum"));
    lblHeard_->setAccessibleName(this->text("lblHeard", "What is heard"));
    showTracked();
}

void SignalStrip::start(double sampleRate) {
    analyser_ = std::make_unique<PassbandAnalyser>(sampleRate);
    strongest_.reset();
    reading_ = {};
    signals_.clear();
    waterfall_->clear();
    showTracked();
    if (isHidden()) {
        show();
        emit shownChanged(true);
    }
}

void SignalStrip::feed(std::span<const float> samples) {
    if (!analyser_) return;
    analyser_->feed(samples);
    for (const SpectrumRow& row : analyser_->takeRows()) waterfall_->addRow(row);
    strongest_ = analyser_->strongestKeyedTone();
    showTracked();
}

void SignalStrip::addRow(const SpectrumRow& row) { waterfall_->addRow(row); }

void SignalStrip::showReading(const Reading& reading) {
    reading_ = reading;
    signals_.clear();
    showTracked();
}

void SignalStrip::showSignals(const std::vector<Reading>& readings) {
    reading_ = {};
    signals_ = readings;
    showTracked();
}

std::optional<double> SignalStrip::trackedTone() const {
    if (locked_) return locked_;
    if (followsStrongest() && strongest_) return strongest_;
    if (reading_.toneHz > 0) return reading_.toneHz;
    return std::nullopt;
}

void SignalStrip::lockTone(std::optional<double> hz) {
    locked_ = hz;
    if (hz && chkFollow_->isChecked()) {
        const QSignalBlocker quiet(chkFollow_);
        chkFollow_->setChecked(false);
    }
    showTracked();
}

bool SignalStrip::followsStrongest() const { return chkFollow_->isChecked(); }

void SignalStrip::setFollowsStrongest(bool on) { chkFollow_->setChecked(on); }

int SignalStrip::filterWidth() const { return spnFilter_->value(); }

void SignalStrip::setFilterWidth(int hz) { spnFilter_->setValue(hz); }

// "Tone 700 Hz  ·  20 WPM  ·  S/N 23 dB  ·  squelch 10 dB: open"
void SignalStrip::showTracked() {
    const std::optional<double> tone = trackedTone();
    waterfall_->setTrackedTone(tone);
    QStringList parts;
    if (!signals_.empty()) {
        for (const Reading& signal : signals_) {
            QString shown = text("ToneShown", "Tone %1 Hz").arg(std::lround(signal.toneHz));
            if (signal.wpm > 0) shown += u' ' + text("SpeedShown", "%1 WPM").arg(std::lround(signal.wpm));
            parts << shown;
        }
        showHeard(parts);
        return;
    }
    parts << (tone ? text("ToneShown", "Tone %1 Hz").arg(std::lround(*tone)) : text("NoToneShown", "No tone"));
    if (reading_.wpm > 0) parts << text("SpeedShown", "%1 WPM").arg(std::lround(reading_.wpm));
    if (tone && analyser_) {
        if (const std::optional<double> snr = analyser_->signalToNoise(*tone)) {
            parts << text("SnrShown", "S/N %1 dB").arg(std::lround(*snr));
        }
    }
    if (reading_.toneHz > 0) {
        parts << (reading_.squelchOpen ? text("SquelchOpen", "squelch %1 dB: open")
                                       : text("SquelchClosed", "squelch %1 dB: closed"))
                     .arg(std::lround(reading_.squelchDb));
    }
    showHeard(parts);
}

void SignalStrip::showHeard(const QStringList& parts) {
    lblHeard_->setText(parts.join(QStringLiteral("  ·  ")));
    // All of it, where a narrow window cuts it.
    lblHeard_->setToolTip(lblHeard_->text());
}

void SignalStrip::placeAbove(QWidget* pane) {
    if (!pane || isHidden()) return;
    if (parentWidget() != pane->parentWidget()) {
        setParent(pane->parentWidget());
        show();
    }
    const QRect room = pane->geometry();
    const int height = std::min(PreferredHeight, room.height() / 2);
    setGeometry(room.x(), room.y(), room.width(), height);
    pane->setGeometry(room.x(), room.y() + height, room.width(), room.height() - height);
    raise();
}

void SignalStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        emit shownChanged(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace passband
