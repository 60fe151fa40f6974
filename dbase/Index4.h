// A compound index file (".CDX") open on a table, and its tags.
//
// The file: the tag directory's header at offset 0, then tag headers and 512-byte nodes. Each
// tag is a B-tree of (key, record number) entries kept in ascending order of key bytes, then
// record number; a descending tag is the same tree read backwards. A unique tag holds one entry
// per key: that of the lowest-numbered record that passes the filter, as a rebuild makes it.
//
// Decoded nodes are cached; changes collect in the cache and are written by commit(), after the
// data file, so that a crash leaves at worst an index that verify() refuses on the next open.
#pragma once

#include "dbase/CdxNode.h"
#include "dbase/CdxTagHeader.h"
#include "dbase/DbfHeader.h"
#include "dbase/KeyExpression.h"
#include "dbase/OsFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct DATA4;
struct INDEX4;
struct TAG4INFO;

namespace dbase {

// A place in a tag's storage order: an entry of a leaf, or the end (leaf == kNone).
struct TagCursor {
    uint32_t leaf = CdxNode::kNone;
    size_t pos = 0;
    bool atEnd() const { return leaf == CdxNode::kNone; }
};

// The entries a tag must hold for a table's records, in storage order.
struct TagEntries {
    unsigned keyLen = 0;
    std::vector<uint8_t> keys;
    std::vector<uint32_t> recnos;
    size_t size() const { return recnos.size(); }
};

// Calls back with every record of the table, in record order.
using RecordScan = std::function<void(const std::function<void(uint32_t recno, const uint8_t* record)>&)>;

// One tag's definition, before it has a tree.
struct TagDefinition {
    std::string name;
    std::string keyExpr;
    std::string forExpr;
    int uniqueCode = 0;
    bool descending = false;
};

// Checks a tag list given to create an index; throws e4tagName, e4expression or e4parm.
std::vector<TagDefinition> tagsFromInfo(const TAG4INFO* info, const std::vector<DbfField>& fields);

// The bytes of a whole index file with these tags built over the records.
std::vector<uint8_t> buildIndexFile(const std::vector<TagDefinition>& tags, const std::vector<DbfField>& fields,
                                    const RecordScan& scan);

}  // namespace dbase

struct TAG4 {
    INDEX4* index = nullptr;
    std::string name;
    uint32_t headerOffset = 0;
    dbase::CdxTagHeader header;
    dbase::KeyExpression key;
    dbase::TagFilter filter;
    int uniqueCode = 0;  // 0, r4unique, r4uniqueContinue or e4unique
    bool headerDirty = false;
    bool gone = false;  // the tag vanished when another handle rebuilt the file

    unsigned keyLen() const { return header.keyLen; }
    bool descending() const { return header.descending; }
    bool unique() const { return uniqueCode != 0; }

    // Whether `record` belongs in the tag at all, and its key.
    bool qualifies(const uint8_t* record) const { return filter.passes(record); }
    void keyOf(const uint8_t* record, uint8_t* out) const { key.evaluate(record, out); }

    // Storage-order positions.
    dbase::TagCursor first();
    dbase::TagCursor last();
    dbase::TagCursor next(dbase::TagCursor c);
    dbase::TagCursor prev(dbase::TagCursor c);
    // The first entry whose key's first `len` bytes are not below `key` (with `recno` as the
    // tie-break when len is the whole key and useRecno).
    dbase::TagCursor lowerBound(const uint8_t* key, size_t len, uint32_t recno, bool useRecno);
    // The first entry whose key's first `len` bytes are above `key`.
    dbase::TagCursor upperBound(const uint8_t* key, size_t len);
    const uint8_t* keyAt(dbase::TagCursor c);
    uint32_t recnoAt(dbase::TagCursor c);

    // The record number of the entry with exactly this key, or 0.
    uint32_t find(const uint8_t* key);
    void insert(const uint8_t* key, uint32_t recno);
    void remove(const uint8_t* key, uint32_t recno);

    // Every entry in storage order, checking the tree's shape on the way (no node twice, also
    // across tags: `seen`); throws e4index.
    dbase::TagEntries walk(std::set<uint32_t>& seen);
};

struct INDEX4 {
    // The change counter of a file that was replaced by a rebuilt one: handles still open on it
    // see this and open the file by its name again.
    static constexpr uint32_t kReplaced = 0xFFFFFFFF;

    DATA4* data = nullptr;
    dbase::OsFile file;
    uint32_t counter = 0;                     // the directory's change counter as last seen or written
    std::vector<std::unique_ptr<TAG4>> tags;  // in directory (name) order

    // Opens an index file and reads its directory and tag headers; throws e4open or e4index.
    static std::unique_ptr<INDEX4> open(DATA4* data, const std::string& path,
                                        const std::vector<dbase::DbfField>& fields);
    // Rereads the directory and tag headers after another handle changed the file, keeping the
    // TAG4 objects of tags that still exist.
    void reload(const std::vector<dbase::DbfField>& fields);
    // Checks every tag against the entries the records call for; throws e4index.
    void verify(const dbase::RecordScan& scan);

    const char* path() const { return file.path().c_str(); }
    // A node of the file, decoded (cached); throws e4index for a bad offset or content.
    dbase::CdxNode& node(uint32_t offset, unsigned keyLen);
    dbase::CdxNode& newNode(unsigned keyLen, bool leaf);
    void freeNode(uint32_t offset);
    void touch(const dbase::CdxNode& n) { dirty_.insert(n.offset()); }
    bool hasChanges() const;
    // Writes the changed nodes and tag headers and moves the change counter on.
    void commit();
    // Forgets every cached node (another handle changed the file).
    void dropCache();

private:
    void readDirectory(const std::vector<dbase::DbfField>& fields);

    std::unordered_map<uint32_t, std::unique_ptr<dbase::CdxNode>> nodes_;
    std::set<uint32_t> dirty_;
    std::vector<uint32_t> freePages_;
    uint64_t fileEnd_ = 0;
    // The pages of the index header, the directory's nodes and the tag headers.
    std::set<uint32_t> directoryPages_;
    // Tags that vanished on a reload; kept so that the caller's TAG4 pointers stay valid.
    std::vector<std::unique_ptr<TAG4>> goneTags_;
};
