#pragma once

// The supplier's rules that depend only on the values typed.

#include <QString>

#include <optional>

// The message refusing a PIX key of the given type ('01' telephone, '02'
// e-mail, '03' CPF/CNPJ, '04' random key), or none when its form is right:
// a CPF/CNPJ key has 11 or 14 characters, a telephone key "+55" and the
// national number (14 characters at least), an e-mail key an "@"; a random
// key is not checked. An empty key is the caller's matter.
std::optional<QString> RecusaChavePix(const QString &Tipo, const QString &Chave);

// The receiving models a receiving form does not use: '0' (supplier label
// with file data) uses the file model only, '1' (label by bar code) and '4'
// (labels from the file) the label model only, any other form neither.
struct ModelosRecepcao {
    bool LimpaArquivo;
    bool LimpaEtiqueta;
};
ModelosRecepcao ModelosNaoUsados(const QString &FormaRecepcao);

// The description of a receiving form ("Sem Regra Definida" for none).
QString DescricaoFormaRecepcao(const QString &FormaRecepcao);
