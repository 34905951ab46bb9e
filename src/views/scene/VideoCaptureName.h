#pragma once
// The file a video recording of the scene goes to: "cap" + day-month-hour-minute-second of the
// moment it starts + ".avi", in the folder of recordings, which is made when missing.

#include <QDateTime>
#include <string>

// The recording file of a recording started at that local time ("cap10-12-14-05-33.avi" for
// 10 December, 14:05:33) in VideoCaptureFolder(); the folder is made when missing (throws when
// it cannot be).
std::string VideoCaptureFileNameAt(const QDateTime& started);
