#pragma once

// State-registration (inscrição estadual) check library, loaded at run time
// by name. The registration and the state's two-letter code are 8-bit
// zero-terminated texts; the answer is 0 for a valid registration and 1 for an
// invalid one (unknown state, wrong length or prefix, wrong check digit).
extern "C" int ConsisteInscricaoEstadual(const char *Inscricao, const char *UF);
