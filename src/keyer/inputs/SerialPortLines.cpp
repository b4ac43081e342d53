#include "keyer/inputs/ModemLines.h"

#include <QSerialPort>

namespace keyer {
namespace {

class SerialPortLines final : public ModemLines {
public:
    // Whatever an adapter sends on the data line is no keying: it is read and dropped, so that
    // it does not pile up.
    SerialPortLines() {
        QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { port_.readAll(); });
    }
    std::optional<QString> open(const QString& port) override {
        close();
        port_.setPortName(port);
        if (!port_.open(QIODevice::ReadWrite)) {
            const QString reason = port_.errorString();
            port_.clearError();
            return reason;
        }
        port_.setDataTerminalReady(false);
        port_.setRequestToSend(false);
        return std::nullopt;
    }
    void close() override {
        if (port_.isOpen()) port_.close();
    }
    bool isOpen() const override { return port_.isOpen(); }
    std::optional<LineLevels> read() override {
        if (!port_.isOpen()) return std::nullopt;
        const QSerialPort::PinoutSignals pins = port_.pinoutSignals();
        if (port_.error() != QSerialPort::NoError) return std::nullopt;  // unplugged: ResourceError
        return LineLevels{pins.testFlag(QSerialPort::ClearToSendSignal), pins.testFlag(QSerialPort::DataSetReadySignal),
                          pins.testFlag(QSerialPort::DataCarrierDetectSignal)};
    }
    bool setOutputs(bool dtr, bool rts) override {
        if (!port_.isOpen()) return false;
        return port_.setDataTerminalReady(dtr) && port_.setRequestToSend(rts) && port_.error() == QSerialPort::NoError;
    }

private:
    QSerialPort port_;
};

}  // namespace

std::unique_ptr<ModemLines> serialPortLines() { return std::make_unique<SerialPortLines>(); }

}  // namespace keyer
