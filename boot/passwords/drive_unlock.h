// Asking for the passwords of locked drives at power-on.
#pragma once

// From now on, drives are asked for as their driver reports them ready. Answers no: it has not used the screen yet.
bool RegisterHddSecurityNotify();
