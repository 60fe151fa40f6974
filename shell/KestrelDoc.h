// The document class of the single-document template, and the trace object of start-up. The
// program keeps nothing in the framework's document (titles open through QVDoc); the document
// exists so that the framework can build the frame, and it decides whether the frame may close.
// The trace object takes the names of the start-up steps and keeps nothing.
#pragma once

#include "platform/framework/DocTemplate.h"

class CFrameWnd;

class CKestrelDoc : public CDocument {
    DECLARE_DYNCREATE(CKestrelDoc)

public:
    BOOL OnNewDocument() override;
    void Serialize() {}
    // Asks the main frame to prepare for closing; refuses, with string 35528, when it answers 0
    // or -1.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);

    DECLARE_MESSAGE_MAP()
};

class TraceLog {
public:
    virtual ~TraceLog() = default;
    void Write(const char*) {}
    virtual BOOL Close() { return TRUE; }
};
