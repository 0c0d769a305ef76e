#pragma once

// Annotations for Clang's thread-safety analysis (-Wthread-safety): a lock is a
// capability, the state it protects is GUARDED_BY it, and a function that must
// be called with it held REQUIRES it. Clang checks them at compile time; every
// other compiler sees nothing.
//
//   class Counter {
//       void add() EXCLUDES(mutex_) { MutexLock hold(mutex_); add_locked(); }
//       void add_locked() REQUIRES(mutex_) { ++count_; }
//       Mutex mutex_;
//       int count_ GUARDED_BY(mutex_) = 0;
//   };
//
// The analysis looks at one function at a time: a lambda or a callback does not
// inherit its caller's locks, and it does not follow a lock through a pointer it
// cannot name. Where a rule cannot be said in these terms, a comment says it.

#if defined(__clang__)
#define THREAD_ANNOTATION(x) __attribute__((x))
#else
#define THREAD_ANNOTATION(x)
#endif

// A class whose objects are locks; name is what the warnings call it.
#define CAPABILITY(name) THREAD_ANNOTATION(capability(name))
// A class whose objects hold a lock for their lifetime.
#define SCOPED_CAPABILITY THREAD_ANNOTATION(scoped_lockable)

// The member is read and written only with the lock held.
#define GUARDED_BY(lock) THREAD_ANNOTATION(guarded_by(lock))
// What the pointer points to is read and written only with the lock held.
#define PT_GUARDED_BY(lock) THREAD_ANNOTATION(pt_guarded_by(lock))

// The lock order: this lock is taken after (or before) the ones named.
#define ACQUIRED_AFTER(...) THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define ACQUIRED_BEFORE(...) THREAD_ANNOTATION(acquired_before(__VA_ARGS__))

// The caller holds the locks (exclusively, or at least shared).
#define REQUIRES(...) THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
// The caller does not hold the locks: the function takes them itself.
#define EXCLUDES(...) THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

// The function takes the locks (with no argument: this object, a lock or a scope).
#define ACQUIRE(...) THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
// The function releases the locks.
#define RELEASE(...) THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
// The function takes the locks when it returns the value given first.
#define TRY_ACQUIRE(...) THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
// The function fails (or aborts) unless the lock is held; after it, the
// analysis takes the lock as held.
#define ASSERT_CAPABILITY(lock) THREAD_ANNOTATION(assert_capability(lock))
// The function returns (a reference to) this lock.
#define RETURN_CAPABILITY(lock) THREAD_ANNOTATION(lock_returned(lock))

// The function is not analysed. Each use says why the analysis cannot follow it.
#define NO_THREAD_SAFETY_ANALYSIS THREAD_ANNOTATION(no_thread_safety_analysis)
