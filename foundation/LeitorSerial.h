#pragma once

// The reader settings a workstation keeps in KAVRO_PCP.PARAMETRO_BALANCA
// (per company and workstation), applied to a serial port's settings by the
// port's own rules: port name as stored, then speed, data bits, stop bits,
// parity and flow control (SerialSettings::Apply...).

class DataSet;
struct SerialSettings;

void AplicaParametroLeitor(SerialSettings &Porta, const DataSet &Parametro);
