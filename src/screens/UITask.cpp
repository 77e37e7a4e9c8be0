/*
 * Binds three task rows to the tasks held by TaskManager. Awake sets each row's type once, while
 * OnShow rebinds the rows every time, so a reopened screen shows the current tasks.
 */
#include "screens/UITask.h"

#include "economy/TaskManager.h"

void UITask::Awake() {
    BaseUI::Awake();
    if (normalTask) normalTask->taskType = TaskType::Normal;
    if (normalTask2) normalTask2->taskType = TaskType::Normal;
    if (loopTask) loopTask->taskType = TaskType::Loop;
}

void UITask::OnShow(const FormArgs&) {
    TaskManager& tasks = TaskManager::Instance();
    // The rows get plain pointers; TaskManager keeps the ownership.
    if (normalTask) normalTask->RefreshTaskInfo(tasks.NormalTask1.get());
    if (normalTask2) normalTask2->RefreshTaskInfo(tasks.NormalTask2.get());
    if (loopTask) loopTask->RefreshTaskInfo(tasks.LoopTask.get());
}

void UITask::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("normalTask", normalTask);
    v("normalTask2", normalTask2);
    v("loopTask", loopTask);
}
