#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

namespace vorlick {

// The run-time failure of the site and batch routines and of the control layers they are written against.
//
// A step that "fails" raises it; a routine that lets a failure "pass to its caller" simply does not catch it.
// "A step that fails is passed over" and "a run-time failure is ignored" are written with PassOver around the one
// step, so that each routine's failure handling reads like its description. Nothing else is thrown through the
// routines: a control layer or a routine that meets a failure of its own raises this type, never another.
class RoutineFailure : public std::exception {
public:
    RoutineFailure(int number, QString text) : number_(number), text_(std::move(text)), what_(text_.toUtf8()) {}

    int number() const { return number_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString text_;
    QByteArray what_;
};

// The failure numbers, in the numbering the routines were written for, so that a caller that tells failures apart
// sees the number it expects.
namespace Failure {
inline constexpr int InvalidCall = 5;          // an argument or a state the member cannot take
inline constexpr int Overflow = 6;             // a number too large for the integer it must fit
inline constexpr int SubscriptOutOfRange = 9;  // an index outside a list or table
inline constexpr int TypeMismatch = 13;        // a text that is not the number or value expected
inline constexpr int FileNotFound = 53;        // a local file that does not exist
inline constexpr int PermissionDenied = 70;    // the file system refused the change
inline constexpr int PathFileAccess = 75;      // a local path that cannot be used as asked
inline constexpr int PathNotFound = 76;        // a local folder that does not exist
inline constexpr int ObjectMissing = 91;       // a window, control or node that is not there
inline constexpr int InvalidPicture = 481;     // a file that is no picture
inline constexpr int ElementNotFound = 35601;  // a key or relative that names nothing in the collection
inline constexpr int KeyNotUnique = 35602;     // a key already in the collection
inline constexpr int IndexOutOfBounds = 35600; // a position outside a collection
inline constexpr int FtpFailure = 22000;       // the FTP control's own failures carry its error code instead
} // namespace Failure

[[noreturn]] inline void RaiseFailure(int number, const QString& text) { throw RoutineFailure(number, text); }

// Runs one step whose failure is passed over: a RoutineFailure ends the step and the caller goes on with the next.
// Returns whether the step ran to its end.
template <class Step> bool PassOver(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const RoutineFailure&) {
        return false;
    }
}

} // namespace vorlick
