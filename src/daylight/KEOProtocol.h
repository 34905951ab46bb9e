#pragma once
// The daylight protocol of a room (SendKeoToExcel3): a workbook with
// one sheet per window laid out as the step-by-step calculation of SP 52.13330 appendix Б, and a
// sheet "Сумма" for a room with more than one window, saved and opened in the desktop's
// spreadsheet program. The protocol only reads what the room calculation left in the room.

// The room has no daylight records: its calculation has not run (or failed).
inline constexpr const char* kKeoNotCalculated = "Расчёт не производился!";
// Asked after a room calculation that offers the protocol.
inline constexpr const char* kKeoReportQuestion = "Направить результаты в отчёт?";
// A sheet could not be written to its end; what was written is still shown.
inline constexpr const char* kKeoReportWriteError =
    "Ошибка при выводе отчёта в MS Excel!\n\rОтчёт будет показан только в диагностических целях.\n\r"
    " Сохраните его и обратитесь в службу поддержки программы.";

class TRoom;
struct TReportOutcome;
namespace platform {
class IFeedback;
}

// Writes the daylight protocol of the calculated room into a new workbook (a sheet per window
// and, for more than one window, the sheet "Сумма"), with the busy cursor of the command's
// feedback, and opens it in the spreadsheet program. Gives what the report met, for the command
// to tell (kKeoNotCalculated for a room without daylight records).
TReportOutcome SendKeoToExcel3(TRoom& room, platform::IFeedback& feedback);
// The protocol as the room calculation offers it.
TReportOutcome SendKeoToExcel(TRoom& room, platform::IFeedback& feedback);
