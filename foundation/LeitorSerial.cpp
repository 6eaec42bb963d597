/*
 * Copies the reader's parameters from the dataset's current record into a serial port's settings,
 * one column per setting. The port name is assigned as read; the other values go through the
 * port's own Apply functions, which interpret them.
 */
#include "foundation/LeitorSerial.h"

#include "platform/db/DataSet.h"
#include "platform/serial/SerialSettings.h"

void AplicaParametroLeitor(SerialSettings &Porta, const DataSet &Parametro)
{
    const auto campo = [&](const char *nome) -> Field & { return Parametro.FieldByName(QString::fromLatin1(nome)); };
    Porta.port = campo("PORTA_LEITOR").AsString();
    Porta.ApplySpeed(campo("BITS_SEGUNDOS_LEITOR").AsInteger());
    Porta.ApplyDataBits(campo("BITS_DADOS_LEITOR").AsInteger());
    // A null number of stop bits reads as 0: two stop bits.
    Porta.ApplyStopBits(campo("BITS_PARADA_LEITOR").AsFloat());
    Porta.ApplyParity(campo("PARIDADE_LEITOR").AsString());
    Porta.ApplyFlowControl(campo("CONTROLE_FLUXO_LEITOR").AsString());
}
