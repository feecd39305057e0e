#pragma once
// Writes command results to standard output as text or JSON.

#include "cli/Console.h"
#include "cli/OutputRecord.h"

#include <memory>

namespace tagmoor::cli {

class OutputFormatter
{
public:
    virtual ~OutputFormatter() = default;
    // Writes one result.
    virtual void write(const OutputRecord &record) = 0;

    // The formatter for the --json flag.
    static std::unique_ptr<OutputFormatter> create(Console &console, bool json);
};

// "label: value" lines; absent values read "(not set)"; arrays and objects
// are written one element per line, indented.
class TextFormatter : public OutputFormatter
{
public:
    explicit TextFormatter(Console &console) : m_console(console) {}
    void write(const OutputRecord &record) override;
    // The text of one value (arrays and objects on indented lines below).
    static QString valueText(const QJsonValue &value, int indent);

private:
    Console &m_console;
};

// One indented JSON object per result.
class JsonFormatter : public OutputFormatter
{
public:
    explicit JsonFormatter(Console &console) : m_console(console) {}
    void write(const OutputRecord &record) override;

private:
    Console &m_console;
};

} // namespace tagmoor::cli
