/*
 * Carries host calls into a JVM through JNI. Each find or call gets the current thread's JNIEnv,
 * attaching the thread if needed, then resolves the class and the method afresh. A call goes on to
 * convert the arguments to jvalues, run the method and convert what it returned. Pending
 * exceptions are cleared before the next step that could not run with one. Local references are
 * released when the call ends, so an object that outlives it is held by a global reference.
 */
#include "eng/host/jni/jni_host_backend.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "eng/host/host_seam.h"
#include "eng/host/jni/jni_host_object.h"
#include "eng/host/jni/jni_text.h"
#include "eng/log.h"

namespace eng {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that the seam attached, when the thread ends.
struct Attachment {
  // Stays null on threads that were attached by someone else, so those are not detached here.
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local Attachment t_attachment;

// True (and cleared) when an exception is pending.
bool cleared(JNIEnv* env) {
  // Most JNI functions must not be called while an exception is pending, so this follows each step
  // that can throw.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Local references made for one call, deleted when it ends.
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : env_(env) {}
  ~LocalRefs() {
    // A thread attached from native code has no Java caller whose return would free its local
    // references, so they would pile up until it detaches.
    for (jobject ref : refs_) env_->DeleteLocalRef(ref);
  }
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;
  template <class T>
  T keep(T ref) {
    // Null is not recorded but is still returned, so a lookup can be wrapped directly and tested
    // afterwards.
    if (ref) refs_.push_back(ref);
    return ref;
  }

 private:
  JNIEnv* env_;
  std::vector<jobject> refs_;
};

}  // namespace

void JniHostBackend::install(JavaVM* vm) {
  g_vm.store(vm);
  HostSeam::setBackend(std::make_unique<JniHostBackend>(vm));
}

JavaVM* JniHostBackend::javaVM() { return g_vm.load(); }

JNIEnv* JniHostBackend::currentEnv(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  // Only a detached thread can be helped by attaching; any other state, such as an unsupported JNI
  // version, gives no environment.
  if (state != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  // Recorded only after a successful attach; this arms the detach at thread exit.
  t_attachment.vm = vm;
  return env;
}

// Remembers the context class loader of the constructing thread for use on other threads. Each
// early return leaves loader_ null, and findClass() then relies on FindClass alone.
JniHostBackend::JniHostBackend(JavaVM* vm) : vm_(vm), loader_(nullptr), loadClass_(nullptr) {
  JNIEnv* env = currentEnv(vm_);
  if (!env) return;
  LocalRefs refs(env);
  jclass threadClass = refs.keep(env->FindClass("java/lang/Thread"));
  if (cleared(env) || !threadClass) return;
  jclass loaderClass = refs.keep(env->FindClass("java/lang/ClassLoader"));
  if (cleared(env) || !loaderClass) return;
  jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
  if (cleared(env) || !current) return;
  jmethodID context = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
  if (cleared(env) || !context) return;
  loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (cleared(env) || !loadClass_) return;
  jobject thread = refs.keep(env->CallStaticObjectMethod(threadClass, current));
  if (cleared(env) || !thread) return;
  jobject loader = refs.keep(env->CallObjectMethod(thread, context));
  if (cleared(env) || !loader) return;
  // Set last, so a non-null loader_ implies that loadClass_ is valid. It must be global because
  // the local reference dies with refs.
  loader_ = env->NewGlobalRef(loader);
}

JniHostBackend::~JniHostBackend() {
  if (!loader_) return;
  // Only on a thread that is attached already: the JVM may be going away.
  JNIEnv* env = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(loader_);
}

jclass JniHostBackend::findClass(JNIEnv* env, const std::string& className) {
  // On a thread attached from native code FindClass searches the system class loader, which may
  // not know the application's classes; the remembered loader is the second try.
  jclass cls = env->FindClass(className.c_str());
  if (cleared(env)) cls = nullptr;
  if (cls || !loader_) return cls;
  std::string dotted = className;
  // ClassLoader.loadClass expects dots where JNI uses slashes: "java/lang/String" becomes
  // "java.lang.String".
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  jstring name = newJavaString(env, dotted);
  if (cleared(env) || !name) return nullptr;
  jobject found = env->CallObjectMethod(loader_, loadClass_, name);
  env->DeleteLocalRef(name);
  if (cleared(env)) return nullptr;
  // This is a local reference, which the callers hand to their LocalRefs.
  return static_cast<jclass>(found);
}

jmethodID JniHostBackend::findMethod(JNIEnv* env, jclass cls, const HostMethod& method) {
  // JNI looks up static and instance methods separately. A missing one raises an error, which is
  // cleared and reported as null.
  jmethodID id = method.isStatic ? env->GetStaticMethodID(cls, method.name.c_str(), method.signature.c_str())
                                 : env->GetMethodID(cls, method.name.c_str(), method.signature.c_str());
  if (cleared(env)) return nullptr;
  return id;
}

bool JniHostBackend::find(const HostMethod& method) {
  JNIEnv* env = currentEnv(vm_);
  if (!env) return false;
  LocalRefs refs(env);
  jclass cls = refs.keep(findClass(env, method.className));
  return cls && findMethod(env, cls, method);
}

HostResult JniHostBackend::call(const HostMethod& method, const HostSignature& signature, const HostObject* self,
                                const HostArgs& args) {
  HostResult result{HostStatus::NotFound, std::nullopt, nullptr};
  JNIEnv* env = currentEnv(vm_);
  if (!env) return result;
  LocalRefs refs(env);
  jclass cls = refs.keep(findClass(env, method.className));
  if (!cls) return result;
  jmethodID id = findMethod(env, cls, method);
  if (!id) return result;

  jobject target = nullptr;
  if (!method.isStatic) {
    // The cast gives null for an object that came from another kind of backend.
    const auto* object = dynamic_cast<const JniHostObject*>(self);
    target = object ? object->object() : nullptr;
    // JNI does not check that the object fits the method ID, and a mismatch is undefined
    // behaviour, so it is tested here.
    if (!target || !env->IsInstanceOf(target, cls)) {
      log("host: %s.%s called on an object of another class", method.className.c_str(), method.name.c_str());
      result.status = HostStatus::BadCall;
      return result;
    }
  }

  // Each value fills the union member for its type; the seam has already matched the types to the
  // signature.
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const int* n = std::get_if<int>(&args[i])) {
      values[i].i = *n;
    } else if (const bool* flag = std::get_if<bool>(&args[i])) {
      values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
    } else if (const std::string* text = std::get_if<std::string>(&args[i])) {
      values[i].l = refs.keep(newJavaString(env, *text));
    } else if (const auto* texts = std::get_if<std::vector<std::string>>(&args[i])) {
      jclass stringClass = refs.keep(env->FindClass("java/lang/String"));
      jobjectArray array = nullptr;
      if (stringClass && !env->ExceptionCheck())
        array = refs.keep(env->NewObjectArray(static_cast<jsize>(texts->size()), stringClass, nullptr));
      // Stops at the first exception and leaves it pending for the check after the conversions.
      for (std::size_t k = 0; array && k < texts->size() && !env->ExceptionCheck(); ++k) {
        jstring element = newJavaString(env, (*texts)[k]);
        if (env->ExceptionCheck()) break;
        env->SetObjectArrayElement(array, static_cast<jsize>(k), element);
        // Freed on each turn, so a long array does not fill the local reference table.
        env->DeleteLocalRef(element);
      }
      values[i].l = array;
    }
    if (cleared(env)) {  // out of memory while building the arguments
      result.status = HostStatus::Threw;
      return result;
    }
  }

  jobject returned = nullptr;
  const jvalue* argv = values.empty() ? nullptr : values.data();
  if (signature.result() == HostResultKind::Void) {
    if (method.isStatic)
      env->CallStaticVoidMethodA(cls, id, argv);
    else
      env->CallVoidMethodA(target, id, argv);
  } else {
    // Strings are objects to JNI, so both remaining result kinds use the same call.
    returned = refs.keep(method.isStatic ? env->CallStaticObjectMethodA(cls, id, argv)
                                         : env->CallObjectMethodA(target, id, argv));
  }
  // Must come before returned is used, as its value means nothing after an exception.
  if (cleared(env)) {
    log("host: %s.%s threw", method.className.c_str(), method.name.c_str());
    result.status = HostStatus::Threw;
    return result;
  }
  result.status = HostStatus::Ok;
  // A null return matches neither branch: the status stays Ok with text and object empty.
  if (returned && signature.result() == HostResultKind::String) {
    result.text = javaStringToUtf8(env, static_cast<jstring>(returned));
  } else if (returned && signature.result() == HostResultKind::Object) {
    // The local reference is deleted when this function returns, so the result needs a global one.
    jobject global = env->NewGlobalRef(returned);
    if (global) result.object = std::make_shared<JniHostObject>(vm_, global);
  }
  return result;
}

}  // namespace eng
