// Runs the JNI tests inside a real JVM: creates it with the test host class on its class path,
// loads the game library through the host class (so that the JVM runs JNI_OnLoad and binds the
// native entry points by name), runs every test, then tears the JVM down.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <string>

#include "eng/host/host_seam.h"
#include "eng/host/jni/jni_text.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string classPath = std::string("-Djava.class.path=") + TW_JNI_TEST_JAR;
  JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                            {const_cast<char*>("-Xcheck:jni"), nullptr}};
  JavaVMInitArgs init{};
  init.version = JNI_VERSION_1_8;
  init.nOptions = 2;
  init.options = options;
  init.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
    std::fprintf(stderr, "jni_tests: could not create the JVM\n");
    return 1;
  }
  jclass host = env->FindClass("com/velmora/tumbleward/AppActivity");
  jmethodID load = host ? env->GetStaticMethodID(host, "loadGame", "(Ljava/lang/String;)V") : nullptr;
  if (!load) {
    env->ExceptionDescribe();
    return 1;
  }
  jstring path = eng::newJavaString(env, TW_JNI_LIBRARY);
  env->CallStaticVoidMethod(host, load, path);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    return 1;
  }
  env->DeleteLocalRef(path);
  env->DeleteLocalRef(host);
  int failed = RUN_ALL_TESTS();
  eng::HostSeam::reset();  // drops the JVM references while the JVM is still there
  vm->DestroyJavaVM();
  return failed;
}
