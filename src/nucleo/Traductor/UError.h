#pragma once

#include <stdexcept>
#include <string>

/// The system's own exception: a coded message (NumeroError 1001..1095) or a plain text
/// (NumeroError -1). Raised by the stream readers, the fuzzy subsystem and the archive.
class TErrorFis : public std::runtime_error {
public:
    explicit TErrorFis(const std::string& Mensaje);  // NumeroError = -1
    int NumeroError() const { return FNumeroError; }

protected:
    TErrorFis(const std::string& Mensaje, int NumeroError);

private:
    int FNumeroError = -1;
};
