// utList_C: doubly linked list of pointers whose nodes come from the list's own block pool
// (128 nodes a block). The list never owns or frees the elements. A position is a node.
#pragma once

#include <cstdint>
#include <new>

#include "base/block_pool.h"

template <class T>
class utList_C {
  public:
    struct Node {
        T data;
        Node* previous;
        Node* next;
    };

    utList_C() { Init(); }
    ~utList_C() { RemoveAll(); }
    utList_C(const utList_C&) = delete;
    utList_C& operator=(const utList_C&) = delete;

    // Zeroes the four fields. On a list that holds nodes this drops its pool: use RemoveAll.
    void Init() {
        m_head = m_tail = nullptr;
        m_count = 0;
        m_nodePool = nullptr;
    }

    // A node holding the three values, not yet linked into the list; counted at once. Makes
    // the node pool on first use. Null (and nothing changed) when memory is exhausted.
    Node* NewNode(T data, Node* previous, Node* next) {
        if (!m_nodePool) {
            m_nodePool = new (std::nothrow) quvoBlockPool_C(sizeof(Node), 64);
            if (!m_nodePool) return nullptr;
        }
        auto* node = static_cast<Node*>(m_nodePool->Alloc());
        if (!node) return nullptr;
        ++m_count;
        node->data = data;
        node->previous = previous;
        node->next = next;
        return node;
    }

    Node* AddTail(T data) {
        Node* node = NewNode(data, m_tail, nullptr);
        if (!node) return nullptr;
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        return node;
    }

    // before == 1 puts the new node before the position, anything else after it. A null
    // position inserts nothing.
    Node* InsertAt(Node* position, T data, int before) {
        if (!position) return nullptr;
        Node* node = before == 1 ? NewNode(data, position->previous, position)
                                 : NewNode(data, position, position->next);
        if (!node) return nullptr;
        if (node->previous)
            node->previous->next = node;
        else
            m_head = node;
        if (node->next)
            node->next->previous = node;
        else
            m_tail = node;
        return node;
    }

    void RemoveAt(Node* node) {
        if (!node) return;
        if (node->previous)
            node->previous->next = node->next;
        else
            m_head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            m_tail = node->previous;
        --m_count;
        m_nodePool->Free(node);
    }

    // The head's data, its node given back; null when the list is empty.
    T RemoveHead() {
        if (m_count == 0 || !m_head) return T();
        T data = m_head->data;
        RemoveAt(m_head);
        return data;
    }

    Node* GetHeadPosition() const { return m_head; }
    Node* GetTailPosition() const { return m_tail; }

    // The data at position, which moves on to the next node; null for a null position.
    T GetNext(Node*& position) const {
        if (!position) return T();
        T data = position->data;
        position = position->next;
        return data;
    }

    int32_t GetCount() const { return m_count; }

    // Deletes the node pool with all its blocks; the elements are untouched.
    void RemoveAll() {
        if (m_nodePool) m_nodePool->Delete();
        Init();
    }

    // The pool the nodes come from; null until the first node.
    const quvoBlockPool_C* GetNodePool() const { return m_nodePool; }

  private:
    Node* m_head;
    Node* m_tail;
    int32_t m_count;
    quvoBlockPool_C* m_nodePool;
};
