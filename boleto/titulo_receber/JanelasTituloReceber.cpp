/*
 * Holds the two window pointers, null until a receivables window sets them.
 */
#include "boleto/titulo_receber/JanelasTituloReceber.h"

TListaTituloReceberBoleto *JanelaListaTitulosReceber = nullptr;
TDetalheTituloReceberBoleto *JanelaDetalheTituloReceber = nullptr;
