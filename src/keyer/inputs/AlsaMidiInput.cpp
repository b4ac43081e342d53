#include "keyer/inputs/MidiInput.h"

#include <alsa/asoundlib.h>

#include <poll.h>

namespace keyer {
namespace {

// A machine without a sequencer is told through open()'s answer, not on the terminal.
void quietly(const char*, int, const char*, int, const char*, ...) {}

class AlsaMidiInput final : public MidiInput {
public:
    AlsaMidiInput() { snd_lib_error_set_handler(quietly); }
    ~AlsaMidiInput() override { close(); }

    std::optional<QString> open(const QString& source) override {
        close();
        if (const int failed = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK); failed < 0) {
            seq_ = nullptr;
            return QString::fromLocal8Bit(snd_strerror(failed));
        }
        snd_seq_set_client_name(seq_, "Tappograph");
        port_ = snd_seq_create_simple_port(seq_, "Key", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port_ < 0) return failedWith(port_);
        // The announcements tell when the source goes away.
        snd_seq_connect_from(seq_, port_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        if (!source.trimmed().isEmpty()) {
            const QByteArray address = source.section(u' ', 0, 0).toLocal8Bit();
            if (const int failed = snd_seq_parse_address(seq_, &source_, address.constData()); failed < 0) return failedWith(failed);
            if (const int failed = snd_seq_connect_from(seq_, port_, source_.client, source_.port); failed < 0) {
                return failedWith(failed);
            }
            watching_ = true;
        }
        return std::nullopt;
    }

    void close() override {
        if (seq_) snd_seq_close(seq_);
        seq_ = nullptr;
        watching_ = false;
    }

    bool isOpen() const override { return seq_ != nullptr; }

    int readableDescriptor() const override {
        if (!seq_) return -1;
        pollfd descriptor{};
        if (snd_seq_poll_descriptors(seq_, &descriptor, 1, POLLIN) != 1) return -1;
        return descriptor.fd;
    }

    std::optional<std::vector<MidiNote>> take() override {
        std::vector<MidiNote> notes;
        if (!seq_) return notes;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq_, &event) >= 0 && event) {
            switch (event->type) {
            case SND_SEQ_EVENT_NOTEON:
                notes.push_back({event->data.note.note, event->data.note.velocity > 0});
                break;
            case SND_SEQ_EVENT_NOTEOFF:
                notes.push_back({event->data.note.note, false});
                break;
            case SND_SEQ_EVENT_CLIENT_EXIT:
                if (watching_ && event->data.addr.client == source_.client) return std::nullopt;
                break;
            case SND_SEQ_EVENT_PORT_EXIT:
                if (watching_ && event->data.addr.client == source_.client && event->data.addr.port == source_.port) {
                    return std::nullopt;
                }
                break;
            default:
                break;
            }
        }
        return notes;
    }

    QStringList sources() override {
        QStringList found;
        snd_seq_t* seq = nullptr;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return found;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        const unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
        while (snd_seq_query_next_client(seq, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq, port) >= 0) {
                if ((snd_seq_port_info_get_capability(port) & readable) != readable) continue;
                found << QStringLiteral("%1:%2 %3")
                             .arg(id)
                             .arg(snd_seq_port_info_get_port(port))
                             .arg(QString::fromLocal8Bit(snd_seq_port_info_get_name(port)));
            }
        }
        snd_seq_close(seq);
        return found;
    }

private:
    QString failedWith(int error) {
        const QString reason = QString::fromLocal8Bit(snd_strerror(error));
        close();
        return reason;
    }

    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
    snd_seq_addr_t source_{};
    bool watching_ = false;
};

}  // namespace

std::unique_ptr<MidiInput> alsaMidiInput() { return std::make_unique<AlsaMidiInput>(); }

}  // namespace keyer
