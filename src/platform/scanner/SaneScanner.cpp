/*
 * Runs every SANE call on one dedicated thread. Each public method posts a lambda to a QObject
 * living there, so the calls run one at a time in the order made, and results go back as signals
 * emitted from that thread. The Worker holds the device handle and walks it through DeviceState:
 * Closed, Open, OptionsSet, then Started, ParametersKnown and Reading for each frame, and back to
 * Open after sane_cancel. The GUI thread interrupts it through two atomics, cancelRequested for
 * one scan and shuttingDown for good, which are polled between reads and pages. A process-wide
 * flag lets only one instance hold the libsane session; startManager claims it and the destructor
 * releases it.
 */
#include "platform/scanner/SaneScanner.h"

#include "platform/scanner/BackendThreadCancellation.h"
#include "platform/scanner/BmpPageBuilder.h"
#include "platform/scanner/MessageCatalogue.h"
#include "platform/scanner/ScanPolicy.h"
#include "platform/scanner/ScannerLog.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace dtk::scanner {

namespace {

// libsane keeps one process-wide session: sane_init/sane_exit must not interleave.
std::atomic<bool> saneSessionTaken{false};

// sane_init only reads the backend list; this bounds the GUI's wait should a backend hang.
constexpr auto managerStartTimeout = std::chrono::seconds(10);

// A page larger than this is refused instead of exhausting memory (A3 colour at 1200 dpi
// is about 700 MB).
constexpr std::size_t maxFrameBytes = std::size_t{1} << 30;

// The explicit steps of one device's life; every change is logged.
enum class DeviceState { Closed, Open, OptionsSet, Started, ParametersKnown, Reading };

// Names used only in the log.
const char* stateName(DeviceState s) {
    switch (s) {
    case DeviceState::Closed:
        return "closed";
    case DeviceState::Open:
        return "open";
    case DeviceState::OptionsSet:
        return "options set";
    case DeviceState::Started:
        return "started";
    case DeviceState::ParametersKnown:
        return "parameters known";
    case DeviceState::Reading:
        return "reading";
    }
    return "?";
}

// GOOD and EOF both count as a finished scan, and busy and access denied both as a refusal; every
// other status, out of memory included, is a failure.
ScanOutcome outcomeOf(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_GOOD:
    case SANE_STATUS_EOF:
        return ScanOutcome::Done;
    case SANE_STATUS_CANCELLED:
        return ScanOutcome::Cancelled;
    case SANE_STATUS_JAMMED:
        return ScanOutcome::Jammed;
    case SANE_STATUS_NO_DOCS:
        return ScanOutcome::NoDocuments;
    case SANE_STATUS_COVER_OPEN:
        return ScanOutcome::CoverOpen;
    case SANE_STATUS_DEVICE_BUSY:
    case SANE_STATUS_ACCESS_DENIED:
        return ScanOutcome::Refused;
    default:
        return ScanOutcome::Failed;
    }
}

// A null descriptor string becomes an empty string.
QString text(SANE_String_Const s) {
    return s ? QString::fromUtf8(s) : QString();
}

// A frame kind with no counterpart gives nothing, and readPage then gives up on the page.
std::optional<FrameParameters::Format> formatOf(SANE_Frame frame) {
    switch (frame) {
    case SANE_FRAME_GRAY:
        return FrameParameters::Format::Gray;
    case SANE_FRAME_RGB:
        return FrameParameters::Format::Rgb;
    case SANE_FRAME_RED:
        return FrameParameters::Format::Red;
    case SANE_FRAME_GREEN:
        return FrameParameters::Format::Green;
    case SANE_FRAME_BLUE:
        return FrameParameters::Format::Blue;
    }
    return std::nullopt;
}

// Units with no label here, SANE_UNIT_NONE among them, give an empty string.
QString unitText(SANE_Unit unit) {
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return QStringLiteral("px");
    case SANE_UNIT_BIT:
        return QStringLiteral("bit");
    case SANE_UNIT_MM:
        return QStringLiteral("mm");
    case SANE_UNIT_DPI:
        return QStringLiteral("dpi");
    case SANE_UNIT_PERCENT:
        return QStringLiteral("%");
    case SANE_UNIT_MICROSECOND:
        return QStringLiteral("µs");
    default:
        return {};
    }
}

} // namespace

struct SaneScanner::Worker {
    explicit Worker(SaneScanner* owner) : owner(owner) {
        // The context moves to the worker thread, so every lambda posted to it runs there.
        context.moveToThread(&thread);
        thread.setObjectName(QStringLiteral("dtk.scanner"));
        thread.start();
    }

    template <typename F> void post(F&& f) {
        // A queued call runs in the worker's event loop after every call posted before it.
        QMetaObject::invokeMethod(&context, std::forward<F>(f), Qt::QueuedConnection);
    }

    // Read on the worker between device calls; either flag stops a scan at its next check.
    bool stopped() const { return cancelRequested || shuttingDown; }

    void setState(DeviceState next) {
        // Setting the current state again is silent, so only real changes are logged.
        if (next != state) {
            qCDebug(scannerLog) << "device" << device << stateName(state) << "->"
                                << stateName(next);
            state = next;
        }
    }

    // --- manager -------------------------------------------------------------------------

    void initialise(const std::shared_ptr<std::promise<bool>>& started) {
        // The backends' own Chinese texts; the program speaks Chinese whatever the locale.
        texts = MessageCatalogue::installed("sane-backends", "zh_CN");
        qCInfo(scannerLog) << "sane-backends translations:" << (texts.isEmpty() ? "none" : "zh_CN");
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        qCInfo(scannerLog) << "sane_init:" << sane_strstatus(status) << "version"
                           << SANE_VERSION_MAJOR(version) << SANE_VERSION_MINOR(version)
                           << SANE_VERSION_BUILD(version);
        // Checks whether backends will bind to this executable's pthread_setcanceltype
        // replacement; when they will not, only a warning follows.
        if (!backendCancellationIsDeferred()) {
            qCWarning(scannerLog) << "backend reader threads keep asynchronous cancellation;"
                                     " a scan may hang when one is cancelled";
        }
        managerUp = status == SANE_STATUS_GOOD;
        // Fulfilled before the devices are listed, so startManager returns as soon as sane_init
        // has; if startManager already timed out, nobody reads the value.
        started->set_value(managerUp);
        if (!managerUp) {
            return;
        }
        // Network backends may take seconds here; the GUI thread is not waiting any more.
        const SANE_Device** devices = nullptr;
        const SANE_Status listed = sane_get_devices(&devices, SANE_FALSE);
        qCInfo(scannerLog) << "sane_get_devices:" << sane_strstatus(listed);
        QList<SourceInfo> sources;
        if (listed == SANE_STATUS_GOOD && devices) {
            // The device array ends with a null pointer and stays owned by libsane.
            for (const SANE_Device** d = devices; *d; ++d) {
                sources.append(
                    {text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
                qCInfo(scannerLog)
                    << "  device" << sources.back().deviceName << sources.back().productName();
            }
        }
        // Emitted even when the list is empty or listing failed, so the unit always receives a
        // list.
        emit owner->sourcesFound(sources);
    }

    void shutdown() {
        // The device is closed before sane_exit, and sane_exit runs only for a session that
        // started.
        closeDevice();
        if (managerUp) {
            sane_exit();
            qCInfo(scannerLog) << "sane_exit";
            managerUp = false;
        }
    }

    // --- device --------------------------------------------------------------------------

    void closeDevice() {
        if (!handle) {
            return;
        }
        sane_close(handle);
        qCInfo(scannerLog) << "sane_close" << device;
        handle = nullptr;
        setState(DeviceState::Closed);
        // Only the handle is dropped; settings remembered for this name are kept.
        device.clear();
    }

    void open(const QString& name) {
        if (!managerUp || shuttingDown) {
            return;
        }
        // Reopening the open device keeps its handle and state; any other name closes the current
        // device first, so no device is open after a failed open.
        if (handle && device == name) {
            qCDebug(scannerLog) << "device" << name << "already open";
            return;
        }
        closeDevice();
        SANE_Handle h = nullptr;
        const SANE_Status status = sane_open(name.toUtf8().constData(), &h);
        qCInfo(scannerLog) << "sane_open" << name << ":" << sane_strstatus(status);
        if (status != SANE_STATUS_GOOD || !h) {
            return;
        }
        handle = h;
        device = name;
        setState(DeviceState::Open);
        // What the user chose for this device in an earlier session of the handle stays.
        const auto it = remembered.find(name);
        if (it != remembered.end()) {
            // Replayed with remember false, since these settings are already stored.
            applySettings(it->second, false);
        }
    }

    int optionCount() {
        // Option 0 holds the option count, itself included, so real options run from 1 to count-1.
        SANE_Int count = 0;
        const SANE_Status status =
            sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
        qCDebug(scannerLog) << "sane_control_option get option count:" << sane_strstatus(status)
                            << count;
        return status == SANE_STATUS_GOOD ? count : 0;
    }

    // Index and descriptor of the option with this name; index 0 when there is none.
    std::pair<int, const SANE_Option_Descriptor*> findOption(const QString& name) {
        const QByteArray wanted = name.toUtf8();
        // A linear search over every descriptor; an unknown name gives a null descriptor, which
        // callers treat as absent.
        const int count = optionCount();
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
            if (d && d->name && wanted == d->name) {
                return {i, d};
            }
        }
        return {0, nullptr};
    }

    QVariant readValue(int index, const SANE_Option_Descriptor* d) {
        // Inactive options, buttons and groups have no readable value.
        if (!SANE_OPTION_IS_ACTIVE(d->cap) || d->size <= 0 || d->type == SANE_TYPE_BUTTON ||
            d->type == SANE_TYPE_GROUP) {
            return {};
        }
        // One byte more than the option's size keeps a string that fills the whole option
        // NUL-terminated.
        QByteArray buffer(d->size + 1, '\0');
        const SANE_Status status =
            sane_control_option(handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
        qCDebug(scannerLog) << "sane_control_option get" << d->name << ":"
                            << sane_strstatus(status);
        if (status != SANE_STATUS_GOOD) {
            return {};
        }
        SANE_Word word = 0;
        // Only the first word is decoded, so a multi-value option gives its first element; a size
        // under one word fills only part of the zeroed word.
        std::memcpy(&word, buffer.constData(),
                    std::min(sizeof word, static_cast<std::size_t>(d->size)));
        switch (d->type) {
        case SANE_TYPE_BOOL:
            return QVariant(word != SANE_FALSE);
        case SANE_TYPE_INT:
            return QVariant(static_cast<int>(word));
        case SANE_TYPE_FIXED:
            return QVariant(SANE_UNFIX(word));
        case SANE_TYPE_STRING:
            return QVariant(QString::fromLocal8Bit(buffer.constData()));
        default:
            return {};
        }
    }

    SANE_Status writeValue(int index, const SANE_Option_Descriptor* d, const QVariant& value) {
        SANE_Int info = 0;
        // Buttons and groups fall through to INVAL without any device call.
        SANE_Status status = SANE_STATUS_INVAL;
        switch (d->type) {
        case SANE_TYPE_BOOL: {
            SANE_Bool b = value.toBool() ? SANE_TRUE : SANE_FALSE;
            status = sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &b, &info);
            break;
        }
        case SANE_TYPE_INT: {
            SANE_Int v = value.toInt();
            status = sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &v, &info);
            break;
        }
        case SANE_TYPE_FIXED: {
            SANE_Fixed v = SANE_FIX(value.toDouble());
            status = sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &v, &info);
            break;
        }
        case SANE_TYPE_STRING: {
            // The device owns the buffer size; a longer text is cut, never overrun.
            QByteArray buffer(d->size, '\0');
            const QByteArray s = QFile::encodeName(value.toString());
            // At most size-1 bytes go into the zeroed buffer, so the last byte stays NUL: a
            // 40-byte text for a 32-byte option keeps 31 bytes.
            std::memcpy(buffer.data(), s.constData(),
                        std::min<std::size_t>(s.size(), static_cast<std::size_t>(d->size) - 1));
            status =
                sane_control_option(handle, index, SANE_ACTION_SET_VALUE, buffer.data(), &info);
            break;
        }
        default:
            break;
        }
        qCInfo(scannerLog) << "sane_control_option set" << d->name << "=" << value << ":"
                           << sane_strstatus(status) << "info" << info;
        return status;
    }

    void applySettings(const QList<OptionSetting>& settings, bool remember) {
        for (const OptionSetting& setting : settings) {
            const auto [index, d] = findOption(setting.name);
            // Each setting is checked when its turn comes, after the writes before it, because
            // setting one option can make another active or inactive.
            if (!d || d->size <= 0 || !SANE_OPTION_IS_ACTIVE(d->cap) ||
                !SANE_OPTION_IS_SETTABLE(d->cap)) {
                qCInfo(scannerLog) << "option" << setting.name << "not settable now; skipped";
                continue;
            }
            if (writeValue(index, d, setting.value) == SANE_STATUS_GOOD && remember) {
                // Only writes the device accepted are remembered, keyed by device name; an earlier
                // value for the same option is replaced and the newest is put last.
                QList<OptionSetting>& kept = remembered[device];
                kept.removeIf([&](const OptionSetting& s) { return s.name == setting.name; });
                kept.append(setting);
            }
        }
    }

    void setBlackAndWhite() {
        if (!handle) {
            qCInfo(scannerLog) << "black and white: no device open";
            return;
        }
        const auto [index, d] = findOption(QStringLiteral(SANE_NAME_SCAN_MODE));
        // The mode is changed only through a string list that the device offers; any other kind of
        // mode option is left alone.
        if (!d || d->type != SANE_TYPE_STRING ||
            d->constraint_type != SANE_CONSTRAINT_STRING_LIST || !SANE_OPTION_IS_ACTIVE(d->cap) ||
            !SANE_OPTION_IS_SETTABLE(d->cap)) {
            qCInfo(scannerLog) << "black and white: device has no settable mode; kept";
            return;
        }
        QStringList modes;
        for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s) {
            modes.append(text(*s));
        }
        const std::optional<QString> mode = chooseBlackAndWhiteMode(modes);
        if (!mode) {
            qCInfo(scannerLog) << "black and white: no line-art or grey mode in" << modes;
            return;
        }
        // Written only when it differs, and directly rather than through applySettings, so it is
        // not replayed when the device is next opened.
        if (readValue(index, d).toString() != *mode) {
            writeValue(index, d, *mode);
        }
    }

    void fetchOptions() {
        QList<OptionDescriptor> options;
        // With no open device the list stays empty, which the unit takes as a source that could
        // not be opened.
        if (handle) {
            const int count = optionCount();
            for (int i = 1; i < count; ++i) {
                const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
                if (d) {
                    options.append(describe(i, d));
                }
            }
        }
        emit owner->optionsFetched(options);
    }

    OptionDescriptor describe(int index, const SANE_Option_Descriptor* d) {
        using Type = OptionDescriptor::Type;
        using Constraint = OptionDescriptor::Constraint;
        OptionDescriptor o;
        o.name = text(d->name);
        // Titles, descriptions and list labels are translated for display; names and list strings
        // stay as the device gives them, because settings are matched and written by them.
        o.title = texts.translate(text(d->title));
        o.description = texts.translate(text(d->desc));
        o.unit = unitText(d->unit);
        switch (d->type) {
        case SANE_TYPE_BOOL:
            o.type = Type::Bool;
            break;
        case SANE_TYPE_INT:
            o.type = Type::Int;
            break;
        case SANE_TYPE_FIXED:
            o.type = Type::Fixed;
            break;
        case SANE_TYPE_STRING:
            o.type = Type::String;
            break;
        case SANE_TYPE_BUTTON:
            o.type = Type::Button;
            break;
        case SANE_TYPE_GROUP:
            o.type = Type::Group;
            break;
        }
        const bool words = d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED;
        const auto number = [d](SANE_Word w) {
            return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
        };
        if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range && words) {
            o.constraint = Constraint::Range;
            o.minimum = number(d->constraint.range->min);
            o.maximum = number(d->constraint.range->max);
            o.quantum = number(d->constraint.range->quant);
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list &&
                   words) {
            o.constraint = Constraint::WordList;
            const SANE_Word* list = d->constraint.word_list;
            // The first word of a word list is its length: {3, 75, 150, 300} gives three values.
            for (SANE_Word k = 1; k <= list[0]; ++k) {
                o.words.append(number(list[k]));
            }
        } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
            o.constraint = Constraint::StringList;
            for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s) {
                o.strings.append(text(*s));
                o.stringLabels.append(texts.translate(o.strings.back()));
            }
        }
        // A numeric option of several words counts as several values (size 12 over 4-byte words
        // gives 3); only single-value options get their current value read.
        o.valueCount = d->type == SANE_TYPE_STRING
                           ? 1
                           : std::max(1, d->size / static_cast<int>(sizeof(SANE_Word)));
        o.active = SANE_OPTION_IS_ACTIVE(d->cap);
        o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
        o.advanced = (d->cap & SANE_CAP_ADVANCED) != 0;
        if (o.valueCount == 1) {
            o.value = readValue(index, d);
        }
        return o;
    }

    // --- scanning ------------------------------------------------------------------------

    void scan(const QList<OptionSetting>& settings) {
        // Cleared at the start of every request, so a cancel sent before this scan began does not
        // touch it.
        cancelRequested = false;
        if (!handle || shuttingDown) {
            qCInfo(scannerLog) << "scan: no device open";
            emit owner->scanFinished(ScanOutcome::NoDevice);
            return;
        }
        // Settings are applied and remembered first, so the source and resolution read below are
        // the ones in effect.
        applySettings(settings, true);
        setState(DeviceState::OptionsSet);

        const auto [sourceIndex, sourceOption] = findOption(QStringLiteral(SANE_NAME_SCAN_SOURCE));
        const bool feeder =
            sourceOption && isFeederSource(readValue(sourceIndex, sourceOption).toString());
        const auto [resolutionIndex, resolutionOption] =
            findOption(QStringLiteral(SANE_NAME_SCAN_RESOLUTION));
        // Truncated to whole dpi, this only sets the BMP's pixels per metre; it is 0 when the
        // device has no resolution option.
        const int dpi =
            resolutionOption
                ? static_cast<int>(readValue(resolutionIndex, resolutionOption).toDouble())
                : 0;

        ScanOutcome outcome = ScanOutcome::Done;
        int pages = 0;
        for (;;) {
            if (stopped()) {
                outcome = ScanOutcome::Cancelled;
                break;
            }
            const SANE_Status started = sane_start(handle);
            qCInfo(scannerLog) << "sane_start" << device << "page" << pages + 1 << ":"
                               << sane_strstatus(started);
            if (started != SANE_STATUS_GOOD) {
                // An empty feeder after at least one page is the normal end of a batch.
                outcome = pages > 0 && started == SANE_STATUS_NO_DOCS ? ScanOutcome::Done
                                                                      : outcomeOf(started);
                break;
            }
            setState(DeviceState::Started);
            SANE_Status status = SANE_STATUS_GOOD;
            std::optional<BmpPage> page = readPage(dpi, status);
            if (!page) {
                // A GOOD status with no page means the frames could not be built into one.
                outcome = status == SANE_STATUS_GOOD ? ScanOutcome::Failed : outcomeOf(status);
                break;
            }
            ++pages;
            qCInfo(scannerLog) << "page" << pages << page->width << "x" << page->height
                               << page->file.size() << "bytes";
            emit owner->pageAcquired(page->file, page->width, page->height);
            // Anything but a feeder source gives one page per request.
            if (!feeder) {
                break;
            }
        }
        // Called after every ending, success included, to end the device's scan and return it to
        // Open before the outcome is sent.
        sane_cancel(handle);
        qCInfo(scannerLog) << "sane_cancel" << device << "after" << pages << "page(s)";
        setState(DeviceState::Open);
        emit owner->scanFinished(outcome);
    }

    // Reads all frames of the page that sane_start began; status tells why nothing came back.
    std::optional<BmpPage> readPage(int dpi, SANE_Status& status) {
        BmpPageBuilder builder(dpi);
        for (;;) {
            SANE_Parameters p{};
            status = sane_get_parameters(handle, &p);
            qCInfo(scannerLog) << "sane_get_parameters:" << sane_strstatus(status) << "frame"
                               << p.format << "last" << p.last_frame << "bytes/line"
                               << p.bytes_per_line << "pixels/line" << p.pixels_per_line << "lines"
                               << p.lines << "depth" << p.depth;
            if (status != SANE_STATUS_GOOD) {
                return std::nullopt;
            }
            setState(DeviceState::ParametersKnown);
            const std::optional<FrameParameters::Format> format = formatOf(p.format);
            if (!format) {
                return std::nullopt;
            }
            Bytes data;
            // Capped at maxFrameBytes; a frame whose line count is unknown (-1) gets no reserve.
            if (p.lines > 0 && p.bytes_per_line > 0) {
                data.reserve(
                    std::min(maxFrameBytes, static_cast<std::size_t>(p.lines) *
                                                static_cast<std::size_t>(p.bytes_per_line)));
            }
            setState(DeviceState::Reading);
            // 64 KiB on the worker's stack for each read.
            std::uint8_t buffer[64 * 1024];
            for (;;) {
                // Checked before every read, so a cancel takes effect once the read in progress
                // returns.
                if (stopped()) {
                    status = SANE_STATUS_CANCELLED;
                    return std::nullopt;
                }
                SANE_Int length = 0;
                status = sane_read(handle, buffer, sizeof buffer, &length);
                qCDebug(scannerLog) << "sane_read:" << sane_strstatus(status) << length;
                if (status == SANE_STATUS_EOF) {
                    break;
                }
                if (status != SANE_STATUS_GOOD) {
                    return std::nullopt;
                }
                if (length > 0) {
                    // The limit is checked before appending; going over reports NO_MEM, which
                    // outcomeOf turns into Failed.
                    if (data.size() + static_cast<std::size_t>(length) > maxFrameBytes) {
                        status = SANE_STATUS_NO_MEM;
                        return std::nullopt;
                    }
                    data.insert(data.end(), buffer, buffer + length);
                }
            }
            // EOF ends only this frame; resetting to GOOD lets a builder refusal below count as
            // Failed.
            status = SANE_STATUS_GOOD;
            if (!builder.addFrame({*format, p.bytes_per_line, p.pixels_per_line, p.lines, p.depth},
                                  data)) {
                qCWarning(scannerLog) << "frame cannot be turned into a page";
                return std::nullopt;
            }
            if (p.last_frame) {
                break;
            }
            // Each further frame, such as the next colour plane, needs its own sane_start before
            // its parameters and data.
            status = sane_start(handle);
            qCInfo(scannerLog) << "sane_start next frame:" << sane_strstatus(status);
            if (status != SANE_STATUS_GOOD) {
                return std::nullopt;
            }
            setState(DeviceState::Started);
        }
        std::optional<BmpPage> page = builder.finish();
        if (!page) {
            qCWarning(scannerLog) << "frames do not make a page";
        }
        return page;
    }

    SaneScanner* owner;
    QThread thread;
    QObject context; // lives on the worker thread; every device call is posted to it
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> shuttingDown{false}; // never cleared: a closing unit scans no more
    // True once this instance has claimed the process-wide session; only then does the destructor
    // release the flag.
    std::atomic<bool> holdsSession{false};
    bool managerUp = false;
    MessageCatalogue texts; // translates what the backends name, for the dialog only
    SANE_Handle handle = nullptr;
    QString device;
    DeviceState state = DeviceState::Closed;
    // Accepted settings per device name, replayed whenever that device is opened again.
    std::map<QString, QList<OptionSetting>> remembered;
};

SaneScanner::SaneScanner(QObject* parent)
    : Scanner(parent), worker_(std::make_unique<Worker>(this)) {}

SaneScanner::~SaneScanner() {
    // Set first, so queued opens and scans return at once and a running scan stops at its next
    // check.
    worker_->shuttingDown = true;
    // Quitting from inside the worker runs the shutdown after any call still queued (each
    // returns at once now); quitting from here would drop them, shutdown included.
    worker_->post([w = worker_.get()] {
        w->shutdown();
        w->thread.quit();
    });
    // Blocks until the worker has closed the device and ended the session.
    worker_->thread.wait();
    if (worker_->holdsSession) {
        saneSessionTaken = false;
    }
}

bool SaneScanner::startManager() {
    // A second start on the same instance is refused, whatever became of the first.
    if (worker_->holdsSession) {
        return false;
    }
    // exchange claims the session atomically; a second instance sees true and gives up without
    // touching libsane.
    if (saneSessionTaken.exchange(true)) {
        qCWarning(scannerLog) << "another scanner unit holds the SANE session";
        return false;
    }
    worker_->holdsSession = true;
    auto started = std::make_shared<std::promise<bool>>();
    std::future<bool> result = started->get_future();
    worker_->post([w = worker_.get(), started] { w->initialise(started); });
    // On timeout this returns false but keeps the session claimed, while initialise is still
    // queued or running on the worker.
    if (result.wait_for(managerStartTimeout) != std::future_status::ready) {
        qCWarning(scannerLog) << "sane_init did not return in time";
        return false;
    }
    return result.get();
}

void SaneScanner::openSource(const QString& deviceName) {
    worker_->post([w = worker_.get(), deviceName] { w->open(deviceName); });
}

void SaneScanner::setBlackAndWhite() {
    worker_->post([w = worker_.get()] { w->setBlackAndWhite(); });
}

void SaneScanner::fetchOptions() {
    worker_->post([w = worker_.get()] { w->fetchOptions(); });
}

void SaneScanner::scan(const QList<OptionSetting>& settings) {
    worker_->post([w = worker_.get(), settings] { w->scan(settings); });
}

void SaneScanner::cancel() {
    // Only sets the flag; the worker sees it before each read or before the next page.
    worker_->cancelRequested = true;
}

} // namespace dtk::scanner
