#pragma once

#include <QString>
#include <stdexcept>

// A failure with a number and a description, as the error boxes show them.
// Thrown where a procedure traps nothing and left to the caller's handler.
class AppError : public std::runtime_error {
public:
    AppError(long number, QString description)
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(std::move(description)) {}

    long number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    long m_number;
    QString m_description;
};
