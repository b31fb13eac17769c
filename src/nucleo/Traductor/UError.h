#pragma once

#include <stdexcept>
#include <string>

/// The system's own exception: a coded message (NumeroError 1001..1095) or a plain text
/// (NumeroError -1). Raised by the stream readers, the fuzzy subsystem and the archive.
/// The message is Windows-1252 text in the language current when it was raised.
class TErrorFis : public std::runtime_error {
public:
    explicit TErrorFis(const std::string& Mensaje);  // NumeroError = -1
    /// The text of the code; a code outside 1001..1095 raises TErrorProgramacion instead.
    explicit TErrorFis(int numeroError);
    /// The text of the code, ": " and sufMsg.
    TErrorFis(int numeroError, const std::string& sufMsg);

    int NumeroError() const { return FNumeroError; }

protected:
    TErrorFis(const std::string& Mensaje, int NumeroError);

private:
    int FNumeroError = -1;
};
