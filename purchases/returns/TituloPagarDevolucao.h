#pragma once

// The payable a merchandise return generates. The returns wizard hands the
// return's company, supplier and value to the payables detail window, which
// the payables module provides (it sits above purchases and registers the
// opener when the library loads); the key the detail saved comes back, 0
// when the clerk saved nothing.

#include <QtGlobal>

#include <functional>

class QWidget;

struct DadosTituloPagarDevolucao {
    double Empresa = 0;
    double Fornecedor = 0;
    double Valor = 0;
};

using AbreTituloPagarDevolucao = std::function<qint64(QWidget *Dono, const DadosTituloPagarDevolucao &Dados)>;

void RegistraTituloPagarDevolucao(AbreTituloPagarDevolucao Abre);

// Opens the registered detail modally for a new payable of the return.
// Raises when no opener is registered.
qint64 GeraTituloPagarDevolucao(QWidget *Dono, const DadosTituloPagarDevolucao &Dados);
