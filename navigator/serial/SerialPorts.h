// The navigation program's serial ports: six slots (port 0 is "Comport1"),
// one reader thread per port in service feeding the NMEA input, and one
// writer thread that sends the NMEA output on the output port. The ports
// call the NMEA input and output; these never call the ports.
//
// A port is in service from OpenComPort to CloseComPort. Its device may come
// and go while it is: a receiver plugged in after the start, or unplugged and
// plugged in again, is tried every 2 s by the port's reader and read as soon
// as it opens. What happens to a port is told once per change (opened, not
// there and why, lost, back) on standard error and to the port status
// listener, which the program shows in its status bar:
//
//   COM1 (/dev/ttyUSB0): finnes ikke
//   COM1 (/dev/ttyUSB0): åpnet
//
// Ports are opened and closed on one thread (the program's GUI thread). The
// readers and the writer own nothing shared without a lock: each port's parse
// state belongs to its reader, the navigation record is taken under its lock,
// and the output text is handed to the writer under the writer's lock.
#pragma once

#include <functional>
#include <string>

// The wait between two tries of a port whose device does not open.
inline constexpr int kPortRetryMs = 2000;

// Takes port 0 to 5 into service with a settings text such as
// "COM1:4800,n,8,1" or "/dev/ttyUSB0:4800,n,8,1" (the device is the text
// before the first ":") and starts its reader thread; the NMEA output's sink
// (nmea/NmeaOutput.h) becomes the writer. A port in service is closed first. The device is opened
// at once; when it does not open, the reader tries it again every 2 s for as long as the port is in
// service. Returns false, and starts nothing, for a port number out of range, a null text, or
// settings that cannot be used (a malformed text, a baud rate that is no standard one, a COM name
// that maps to no device): those are told once.
bool OpenComPort(int port, const char* settings);

// Takes the port out of service: its reader (and the writer when this is the
// output port) is woken and joined before the device is closed; DTR and RTS
// are dropped and both queues discarded. Returns 0, or -1 when the port is not
// in service.
int CloseComPort(int port);

// Whether the port's device is open now (false for a port waiting for its
// device, and for one not in service).
bool ComPortIsOpen(int port);

// Starts the writer thread for the output port (which = 0; other values do
// nothing). Does nothing when a writer runs already, when no output port has
// been chosen or when that port is not in service. Returns true when it
// started one. Called by a port's reader when a read committed a fix.
bool StartPortWriter(int which);

// Hands a copy of text (complete NMEA sentences) to the writer and wakes it;
// the writer sends the whole text, so a sentence is never torn. A text handed
// over before the writer has sent the previous one replaces it. While the
// output port's device is away, what is handed over is dropped.
void SignalPortWriter(const char* text);

// The reader thread of a port: reads what arrives (waiting at most 2 s per
// round, so a stop is seen promptly even without a wake-up), hands every
// non-empty read to ParseNmeaBuffer; when that committed a fix, starts the
// writer (StartPortWriter) and then marks the fix in the shared record. While the device is not
// open (it never opened, or a read error closed it) it tries to open it again every 2 s. Returns 1.
int PortReaderThread(int port);

// The writer thread: waits for SignalPortWriter and writes the text on the
// output port until that port is closed. Returns 1.
int PortWriterThread();

// Receives each port status text (Windows-1252, such as
// "COM1 (/dev/ttyUSB0): finnes ikke") as it is told; the same text goes to
// standard error (UTF-8, after "vardekka: ") whether a listener is set or not.
// It is called on the thread where the change happened (a reader thread, or
// the one calling OpenComPort), never while any port lock is held, and must
// not call back into the ports. Setting another listener (or none) waits for
// a call in progress to return.
using TPortStatusListener = std::function<void(int port, const std::string& text)>;
void SetPortStatusListener(TPortStatusListener listener);

// Test seam for the 2 s tries. Driven: a port waiting for its device tries
// again only when DrivePortRetries runs (each call stands for 2 s passing),
// not by the clock. Not driven (the default): every 2 s.
void SetPortRetriesDriven(bool driven);
// One round of tries: every port waiting for its device tries it once.
// Returns when each of them has tried (and told what changed).
void DrivePortRetries();
