// Documents, the single-document template and the shell command: what the framework does when the
// application registers its document, frame and view classes and processes its command line. The
// template makes the one document and the frame by their run-time classes; the frame makes the
// first view from the creation context that it is handed.
#pragma once

#include "platform/window/CmdTarget.h"

#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class CWnd;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    // A fresh, empty document; FALSE refuses it.
    virtual BOOL OnNewDocument();

    DECLARE_MESSAGE_MAP()
};

// What a frame is told when the template creates it: the view class to make and the document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

// One document and one frame at a time.
class CSingleDocTemplate {
public:
    CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                       CRuntimeClass* viewClass);
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // Without a path: a new document; the first call also makes the frame, which becomes the
    // application's main window. Null when a class cannot be created or the frame refuses.
    CDocument* OpenDocumentFile(const char* path);
    CDocument* GetDocument() const { return mDocument.get(); }

private:
    UINT mResourceId;
    CRuntimeClass* mDocumentClass;
    CRuntimeClass* mFrameClass;
    CRuntimeClass* mViewClass;
    std::unique_ptr<CDocument> mDocument;
};

// The parsed command line: the first argument that is not a flag is the file to open.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FileNothing };

    virtual ~CCommandLineInfo() = default;
    // One argument; `flag` when it began with '-' or '/' (which is then dropped).
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
};
