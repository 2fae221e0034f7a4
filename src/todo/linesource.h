#pragma once

#include <QString>
#include <QStringList>

// Read access to the lines of a document as the editor holds them now,
// without copying the document. Lines are numbered from 1.
class LineSource
{
public:
    virtual ~LineSource() = default;
    virtual int lineCount() const = 0;
    virtual QString lineText(int line) const = 0; // 1 .. lineCount(), without line break
};

// A LineSource over a list of strings (tests, benchmarks, a document held in
// memory). The list must outlive it.
class StringListLines : public LineSource
{
public:
    explicit StringListLines(const QStringList &lines) : lines_(lines) {}
    int lineCount() const override { return int(lines_.size()); }
    QString lineText(int line) const override { return lines_.at(line - 1); }

private:
    const QStringList &lines_;
};
